# The Qt window and the executable; only this part of the editor knows the toolkit.
set(CMAKE_AUTOMOC ON)
add_library(editor_window STATIC Unit1.cpp Unit1.h)
target_link_libraries(editor_window PUBLIC editor_core platform_qt)
add_executable(Project1 Project1.cpp)
target_link_libraries(Project1 PRIVATE editor_window)
install(TARGETS Project1 RUNTIME DESTINATION .)

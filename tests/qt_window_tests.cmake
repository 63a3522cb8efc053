# The Qt window's tests: the shared scenarios and its own, offscreen; and the driver of the Linux
# download's test.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_editor_test(qt_window_tests MAIN QtTestMain.cpp SOURCES window_scenarios.cpp qt_window_test.cpp
    LIBS editor_window demo_data Qt6::Test)
# Every line fits its row, field and caption again at 1.5 and 2 times, and with the host's fonts
# fixed to each set.
set(fits window_scenarios.every_line_fits_its_row_its_field_and_its_caption)
foreach(scale 1.5 2)
    add_test(NAME qt_window_lines_fit_at_${scale} COMMAND qt_window_tests --gtest_filter=${fits})
    set_tests_properties(qt_window_lines_fit_at_${scale} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}"
        PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\.")
endforeach()
foreach(font_set desktop noto wqy)
    add_test(NAME qt_window_lines_fit_with_${font_set}_fonts
        COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/common/with-font-set.sh ${font_set}
            ${CMAKE_CURRENT_BINARY_DIR}/fontsets/${font_set}
            $<TARGET_FILE:qt_window_tests> --gtest_filter=${fits})
    set_tests_properties(qt_window_lines_fit_with_${font_set}_fonts PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen" PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\.")
endforeach()
# What a screen reader hears, on an X display with the accessibility bus up.
add_test(NAME qt_window_screen_reader
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/test/with-accessibility-bus.sh
        $<TARGET_FILE:qt_window_tests> --gtest_filter=qt_window.focus_events_*)
set_tests_properties(qt_window_screen_reader PROPERTIES
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\.")
add_subdirectory(bundle)

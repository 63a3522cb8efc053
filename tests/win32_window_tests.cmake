# The Win32 window's tests: the shared scenarios and its own, under wine with a display.
# oleacc: what a screen reader reads through MSAA.
add_editor_test(win32_window_tests SOURCES window_scenarios.cpp win32_window_test.cpp
    LIBS editor_window demo_data oleacc ole32 oleaut32)
# Again on a 144-dpi and a 192-dpi screen; never two at once, since the dpi is wine's, not theirs.
foreach(dpi 144 192)
    add_test(NAME win32_window_tests_at_${dpi}_dpi
        COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/wine/at-dpi.sh ${dpi} $<TARGET_FILE:win32_window_tests>)
endforeach()
# And on a Windows in English and in Traditional Chinese, each in a prefix of its own.
foreach(locale en_US zh_TW)
    add_test(NAME win32_window_tests_${locale}
        COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine/in-locale.sh ${locale}
            $<TARGET_FILE:win32_window_tests>)
endforeach()
# And there with the host's fonts fixed to a set, so that no font this machine happens to
# have, or to lack, decides the result: a desktop's (Noto Sans CJK, Droid Sans Fallback,
# DejaVu), Noto Sans CJK alone, WenQuanYi Micro Hei with DejaVu.
set(font_set_tests)
foreach(locale en_US zh_TW)
    foreach(font_set desktop noto wqy)
        add_test(NAME win32_window_tests_${locale}_${font_set}
            COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine/in-locale.sh --fonts ${font_set} ${locale}
                $<TARGET_FILE:win32_window_tests>)
        list(APPEND font_set_tests win32_window_tests_${locale}_${font_set})
    endforeach()
endforeach()
set_tests_properties(win32_window_tests win32_window_tests_at_144_dpi win32_window_tests_at_192_dpi
    win32_window_tests_en_US win32_window_tests_zh_TW ${font_set_tests}
    PROPERTIES RUN_SERIAL ON)

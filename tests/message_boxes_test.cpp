// The program's message boxes and the full-stop rule.
#include "TestSupport.h"

#include "window/MessageBoxes.h"

using window::DefaultApplicationTitle;
using window::WithFullStop;

TEST(error_display, full_stop_and_title_rules) {
    const std::pair<const char*, const char*> stops[] = {
        {"Stream read error", "Stream read error."},
        {"List index out of bounds (7)", "List index out of bounds (7)"},
        {"a.", "a."},
        {"", ""},
        {"保存", "保存."},
        // A system's text that ends its sentence already.
        {"Cannot create file \"Z:\\a.sav\". 访问被拒绝。",
         "Cannot create file \"Z:\\a.sav\". 访问被拒绝。"},
        {"拒绝！", "拒绝！"},
        {"是否？", "是否？"},
        // The ASCII marks keep the rule: they sort after ".".
        {"Why?", "Why?."},
        {"Stop!", "Stop!"},
        {"，", "，."},
    };
    for (const auto& [message, shown] : stops)
        EXPECT_EQ(shown, WithFullStop(message)) << message;
    EXPECT_EQ("Project1", DefaultApplicationTitle("/opt/game/Project1"));
    EXPECT_EQ("Editor", DefaultApplicationTitle("C:\\Games\\EDITOR.EXE"));
    EXPECT_EQ("Inv", DefaultApplicationTitle("/x.y/INV.v2.exe"));
}

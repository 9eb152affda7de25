// The scalable fonts: which scripts the chain covers, and faces written into the font folder after the
// fonts were first assembled (the browser fetches the CJK faces after the first frame).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/toolkit/ui_font.h"
#include "runtime/text/text.h"
#include "support/temp_dir.h"
#include "toolkit_fixture.h"

namespace {

using tw::UiFont;

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(UiFont, FacesThatArriveLaterJoinTheChainAndCoverTheirScript) {
    const std::string baked = twtest::res_dir() + "/assets/fonts/";
    for (const char* f : {"Nunito-SemiBold.ttf", "NotoSansCJK-Regular.ttf", "NotoSansKR-Regular.ttf"})
        if (!std::filesystem::exists(baked + f)) GTEST_SKIP() << "no baked " << f;
    twtest::ToolkitRes res;
    res.dir.write("assets/fonts/Nunito-SemiBold.ttf", read_bytes(baked + "Nunito-SemiBold.ttf"));

    // Before: Latin is covered, the CJK scripts are not (their characters would be empty boxes).
    struct Case { const char* name; const char* text; bool before; };
    const Case cases[] = {
        {"English", "English", true},
        {"Japanese", "日本語", false},
        {"Chinese", "简体中文", false},
        {"Korean", "한국어", false},
        {"spaces only", " ", true},
    };
    for (const Case& c : cases) EXPECT_EQ(UiFont::covers(c.text), c.before) << c.name;
    const bool done_before = UiFont::later_faces_done();

    res.dir.write("assets/fonts/NotoSansCJK-Regular.ttf", read_bytes(baked + "NotoSansCJK-Regular.ttf"));
    res.dir.write("assets/fonts/NotoSansKR-Regular.ttf", read_bytes(baked + "NotoSansKR-Regular.ttf"));
    // Written but not announced: the assembled chain is kept as it was.
    EXPECT_FALSE(UiFont::covers("日本語"));
    UiFont::later_faces_arrived();
    for (const Case& c : cases) EXPECT_TRUE(UiFont::covers(c.text)) << c.name;
    EXPECT_FALSE(done_before);
    EXPECT_TRUE(UiFont::later_faces_done());
    // The bold font takes them too.
    const rt::Font& bold = *UiFont::get_ui(true);
    EXPECT_NE(bold.face_for(U'語'), nullptr);
    EXPECT_NE(bold.face_for(U'한'), nullptr);
}

}  // namespace

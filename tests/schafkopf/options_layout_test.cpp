// Schafkopf's options dialog: each frame of the rules page holds the rows it names, the variants'
// frame all five (it stood as a thin band around its caption, over the first row).
#include <string>
#include <vector>

#include "core/gamedialogs.h"
#include "framework/gametypes.h"
#include "tests/shell/shellfixture.h"

namespace {

TEST_F(ShellDialogsTest, SchafkopfsRuleFramesHoldTheirRows) {
    const int d = GameDialogs(gtSchafkopf).optionsDialog;
    ASSERT_GT(d, 0);
    const int value = app.ElementByCaption(d, "Solo, Wenz und Geier Spielwert");
    ASSERT_GT(value, 0);
    struct Case {
        const char* frame;
        std::vector<int> rows;
    };
    auto rows = [&](std::vector<const char*> captions) {
        std::vector<int> out;
        for (const char* c : captions)
            out.push_back(app.ElementByCaption(d, c));
        return out;
    };
    const Case cases[] = {
        {"Spielvarianten", rows({"Tout", "Farbgeier", "Farbwenz", "Bettel", "Sie"})},
        {"Kontra und Re", rows({"Kontra", "Re"})},
        {"Wertung", {value, value + 1}},  // the caption and its list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const int f = app.ElementByCaption(d, c.frame);
        ASSERT_GT(f, 0);
        const TQLXElement& frame = *app.Element(d, f);
        ASSERT_EQ(frame.kind, ekGroupFrame);
        for (const int e : c.rows) {
            ASSERT_GT(e, 0);
            const TQLXElement& row = *app.Element(d, e);
            SCOPED_TRACE(app.GetElementText(d, e) + " at " + std::to_string(row.x) + "," + std::to_string(row.y));
            EXPECT_GE(row.y, frame.y) << "frame from " << frame.y;
            EXPECT_LE(row.y + row.height, frame.y + frame.height) << "frame to " << frame.y + frame.height;
            EXPECT_GE(row.x, frame.x);
        }
    }
}

}  // namespace

// The controller asks a lesson's gate only while the table is at rest.
#include <functional>
#include <vector>

#include "tests/controller/ctlfixture.h"

namespace {
// Each case disturbs one condition of an otherwise idle table, runs a single `cg.AITurn()` and
// compares how often the counting gate was asked. The hooks and globals are shared by all cases,
// so the loop sets them back around each one.
class LessonGateTest : public ControllerTest {
protected:
    LessonGateTest() {
        InstallRecordingGame(gtSkat);
        cg.gameType = gtSkat;
        cg.gs.tutorial = 1;
        CtlServices().TutorialGate = [this] {
            ++gateAsked;
            return true;
        };
    }
    int gateAsked = 0;
};
}  // namespace

TEST_F(LessonGateTest, AskedOnlyWhileTheTableIsAtRest) {
    struct Case {
        const char* name;
        std::function<void()> set;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"at rest", [] {}, true},
        // A scripted move arms while the player's prompt waits: the gate is asked then too.
        {"prompt waiting", [] { cg.gs.promptState = psAwaiting; }, true},
        {"voice speaking", [] { CtlServices().VoiceBusy = [](int) { return 1; }; }, false},
        {"cards flying", [] { CtlServices().CardsFlying = [] { return true; }; }, false},
        {"chips moving", [] { CtlServices().ChipsIdle = [] { return false; }; }, false},
        {"round result pending", [] { MenuButtonMode = 2; }, false},
    };
    for (const Case& c : cases) {
        gateAsked = 0;
        calls.clear();
        // A copy by value, taken before `c.set()` swaps a hook; without it the busy voice would
        // still block the later cases and hide what they test.
        const TControllerServices kept = CtlServices();
        // These two lie outside the copied services, so they are set by hand, before `c.set()`
        // overrides one.
        cg.gs.promptState = psIdle;
        MenuButtonMode = 1;
        c.set();
        cg.AITurn();
        EXPECT_EQ(gateAsked, c.asked ? 1 : 0) << c.name;
        // A turn held back must leave `calls` empty too; where the gate is asked, `calls` is left
        // unchecked.
        if (!c.asked) {
            EXPECT_TRUE(calls.empty()) << c.name;
        }
        CtlServices() = kept;
    }
}

// The script language of the headless driver: words and quotes, comments, the typed values of each
// command, and errors that name the right line.
#include "app/Script.h"

#include <gtest/gtest.h>

namespace mm::app {
namespace {

// Checks how script text becomes commands, at three depths: SplitWords on a single line,
// ParseScript on a whole text, LoadScript on a path. No command is carried out; a good script is
// judged by the fields of its parsed commands, a bad one by the error's line and a fragment of its
// message. Joined puts each word in brackets, so an empty word shows as [] and two words cannot be
// mistaken for one word with a blank in it.
std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += "[" + w + "]";
    return out;
}

TEST(ScriptWords, QuotesCommentsAndBlanks) {
    struct Case {
        const char* line;
        const char* words;  // each word in brackets
    };
    // Blanks, tabs and a trailing carriage return separate words and vanish, while a pair of empty
    // quotes is a word of its own: expect-text Canvas/Title "" gives three words, the last one
    // empty. An unquoted # ends the line even when glued to a word, so 1#no leaves 1.
    const Case cases[] = {
        {"wait 2.5", "[wait][2.5]"},
        {"  \twait   2.5  \r", "[wait][2.5]"},
        {"expect-log \"Game Load Successful --> \"", "[expect-log][Game Load Successful --> ]"},
        {"expect-text Canvas/Title \"\"", "[expect-text][Canvas/Title][]"},
        {"expect-log \"say \\\"hi\\\" now\"", "[expect-log][say \"hi\" now]"},
        {"expect-log \"back\\\\slash\"", "[expect-log][back\\slash]"},
        {"expect-log \"a\\nb\"", "[expect-log][a\\nb]"},  // only \" and \\ are escapes
        {"expect-log \"Reward # 0\" # the hash inside quotes is text", "[expect-log][Reward # 0]"},
        {"wait 1 # let the splash start", "[wait][1]"},
        {"wait 1#no blank before the comment", "[wait][1]"},
        {"# a whole-line comment", ""},
        {"", ""},
        {"click \"Canvas/Panel/Accept Button\"", "[click][Canvas/Panel/Accept Button]"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto words = SplitWords(c.line, &error);
        // A blank or comment line is a success holding no words, so the result itself tells
        // failure from emptiness and must be tested before it is dereferenced.
        ASSERT_TRUE(words) << c.line << ": " << error;
        EXPECT_EQ(Joined(*words), c.words) << c.line;
    }
}

TEST(ScriptWords, MisplacedQuotesAreErrors) {
    // The second line ends in an escaped quote, which is text and closes nothing. The last two
    // show that quotes must enclose a whole word: none may open in mid-word, and nothing may
    // follow a closing one directly.
    const char* bad[] = {"expect-log \"never closed", "expect-log \"ends\\\"", "click Canvas/\"Panel\"",
                         "expect-log \"glued\"word"};
    for (const char* line : bad) {
        std::string error;
        EXPECT_FALSE(SplitWords(line, &error)) << line;
        EXPECT_NE(error.find("column"), std::string::npos) << line << " -> " << error;
    }
}

TEST(ScriptParse, EveryCommandWithItsValues) {
    const char* text =
        "# first start\n"
        "wait 2.5\n"
        "wait-scene MainMenu\n"
        "wait-scene SplashScreen 3\n"
        "wait-log \"New Game\" 0.5\n"
        "click Canvas/Panel/Accept\n"
        "call @GameManager - TaskComplete\n"
        "call * VKR_MainMenu Play 3\n"
        "axis Vertical -0.5\n"
        "button Jump down\n"
        "key C up\n"
        "expect-scene MainMenu\n"
        "expect-log \"a b\"\n"
        "expect-no-log \"c d\"\n"
        "expect-text Canvas/Coins \"12\"\n"
        "expect-active Canvas/Panel false\n"
        "expect-field @SaveData - Coins 0\n"
        "screenshot out.png\n"
        "quit\n"
        "quit 3   # with a status\n";
    ScriptError error;
    auto script = ParseScript(text, "all.mms", &error);
    ASSERT_TRUE(script) << error.line << ": " << error.message;
    EXPECT_EQ(script->name, "all.mms");
    const auto& c = script->commands;
    // Must stop the test on a mismatch, since the checks below index up to c[18].
    ASSERT_EQ(c.size(), 19u);

    EXPECT_EQ(c[0].kind, CommandKind::Wait);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_DOUBLE_EQ(c[0].seconds, 2.5);
    EXPECT_EQ(c[1].kind, CommandKind::WaitScene);
    // The field seconds serves both as the length of a wait and as the time-out of wait-scene and
    // wait-log; a time-out left out falls back to kDefaultTimeout.
    EXPECT_DOUBLE_EQ(c[1].seconds, kDefaultTimeout);
    EXPECT_DOUBLE_EQ(c[2].seconds, 3);
    EXPECT_EQ(c[3].kind, CommandKind::WaitLog);
    EXPECT_EQ(c[3].args[0], "New Game");
    EXPECT_DOUBLE_EQ(c[3].seconds, 0.5);
    EXPECT_EQ(c[4].kind, CommandKind::Click);
    EXPECT_EQ(Joined(c[5].args), "[@GameManager][-][TaskComplete]");
    // Arguments stay text in the order written, without the command name; the optional last one,
    // 3, is not converted to a number.
    EXPECT_EQ(Joined(c[6].args), "[*][VKR_MainMenu][Play][3]");
    EXPECT_EQ(c[7].kind, CommandKind::Axis);
    EXPECT_FLOAT_EQ(c[7].value, -0.5f);
    EXPECT_EQ(c[8].kind, CommandKind::Button);
    // One flag serves several commands: down and true set it, up and false clear it.
    EXPECT_TRUE(c[8].flag);
    EXPECT_EQ(c[9].kind, CommandKind::Key);
    EXPECT_FALSE(c[9].flag);
    EXPECT_EQ(c[10].kind, CommandKind::ExpectScene);
    EXPECT_EQ(c[11].kind, CommandKind::ExpectLog);
    EXPECT_EQ(c[12].kind, CommandKind::ExpectNoLog);
    EXPECT_EQ(Joined(c[13].args), "[Canvas/Coins][12]");
    EXPECT_EQ(c[14].kind, CommandKind::ExpectActive);
    EXPECT_FALSE(c[14].flag);
    EXPECT_EQ(c[15].kind, CommandKind::ExpectField);
    EXPECT_EQ(c[16].kind, CommandKind::Screenshot);
    EXPECT_EQ(c[17].kind, CommandKind::Quit);
    EXPECT_EQ(c[17].code, 0);
    EXPECT_EQ(c[18].code, 3);
    EXPECT_EQ(c[18].line, 20);
    // The log echo shows the command as written, without the comment.
    EXPECT_EQ(c[18].source, "quit 3");
    // Unlike args, the echo keeps the quotes.
    EXPECT_EQ(c[12].source, "expect-no-log \"c d\"");
}

TEST(ScriptParse, CommentInsideQuotesStaysInTheEcho) {
    auto script = ParseScript("expect-log \"Reward # 0\"  # note\n", "s.mms");
    ASSERT_TRUE(script);
    // Cutting the echo at the first # would leave expect-log "Reward, so the cut has to follow the
    // same quoting rule as the word splitter.
    EXPECT_EQ(script->commands[0].source, "expect-log \"Reward # 0\"");
}

TEST(ScriptParse, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;  // part of the message
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", 2, "unknown command 'jump'"},
        {"# comment\n\nwait\n", 3, "usage: wait S"},
        {"wait 1 2\n", 1, "usage: wait S"},
        {"wait soon\n", 1, "wait takes a number"},
        {"wait -1\n", 1, "wait takes a number"},
        {"wait inf\n", 1, "wait takes a number"},
        {"wait-scene MainMenu 0\n", 1, "time-out must be a positive number"},
        {"wait-log \"x\" later\n", 1, "time-out must be a positive number"},
        {"wait-log \"unclosed\n", 1, "unterminated quote"},
        {"click\n", 1, "usage: click PATH"},
        {"call Canvas Button\n", 1, "usage: call PATH Component Operation [arg]"},
        {"axis Vertical\n", 1, "usage: axis NAME V"},
        {"axis Vertical full\n", 1, "axis value must be a number"},
        {"button Jump pressed\n", 1, "expected down or up"},
        {"key C DOWN\n", 1, "expected down or up"},
        {"pad leftx\n", 1, "usage: pad AXIS V"},
        {"pad leftz 1\n", 1, "unknown gamepad axis 'leftz'"},
        {"pad righttrigger -0.5\n", 1, "a gamepad trigger goes from 0 to 1, not '-0.5'"},
        {"pad leftx 1.5\n", 1, "a gamepad stick goes from -1 to 1, not '1.5'"},
        {"pad lefty hard\n", 1, "a gamepad stick goes from -1 to 1, not 'hard'"},
        {"place Robot 1 two 3\n", 1, "expected a number, not 'two'"},
        {"expect-near Robot 0 0 0 -1\n", 1, "the distance must not be negative"},
        {"place Robot 1 2\n", 1, "place"},
        {"expect-active Canvas yes\n", 1, "expected true or false"},
        {"expect-field @SaveData - Coins\n", 1, "usage: expect-field"},
        {"quit 1 2\n", 1, "usage: quit [code]"},
        {"quit 256\n", 1, "exit code must be a whole number 0..255"},
        {"quit one\n", 1, "exit code"},
        {"wait 1\r\nwait 2\r\nexpect-scene\r\n", 3, "usage: expect-scene NAME"},
    };
    for (const Case& c : cases) {
        // A fresh error for each case keeps the line and message of an earlier one from passing
        // the checks.
        ScriptError error;
        EXPECT_FALSE(ParseScript(c.text, "bad.mms", &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.text << " -> " << error.message;
    }
}

TEST(ScriptParse, PadMovesASticksOrATriggersAxis) {
    ScriptError error;
    // Axis names are accepted in another case, as LeftY shows, and the ends of the ranges belong
    // to them: -1 for a stick, 0 for a trigger.
    auto script = ParseScript("pad righttrigger 0.8\npad LeftY -1\npad lefttrigger 0\n", "pad.mms", &error);
    ASSERT_TRUE(script) << error.line << ": " << error.message;
    const auto& c = script->commands;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].kind, CommandKind::Pad);
    EXPECT_EQ(c[0].args[0], "righttrigger");
    EXPECT_FLOAT_EQ(c[0].value, 0.8f);
    EXPECT_FLOAT_EQ(c[1].value, -1.0f);
    EXPECT_FLOAT_EQ(c[2].value, 0.0f);
}

TEST(ScriptParse, AHugeWordIsNotRepeatedWholeInTheError) {
    // 10 * 1024 * 1024 is 10485760, the length the message has to state in place of the word.
    const std::string huge(10 * 1024 * 1024, 'x');
    // The long word appears as the command name, as a bare value and as a quoted value, because
    // each place is refused by a different check with its own message.
    for (const std::string& text : {huge + " 1\n", "wait " + huge + "\n", "axis Vertical \"" + huge + "\"\n"}) {
        ScriptError error;
        EXPECT_FALSE(ParseScript(text, "huge.mms", &error));
        EXPECT_LT(error.message.size(), 200u) << error.message.substr(0, 300);
        EXPECT_NE(error.message.find("(10485760 characters)"), std::string::npos) << error.message;
    }
}

TEST(ScriptParse, LoadScriptNamesFileAndLine) {
    std::string error;
    EXPECT_FALSE(LoadScript("no/such/script.mms", &error));
    EXPECT_NE(error.find("no/such/script.mms"), std::string::npos) << error;
}

TEST(ScriptParse, EmptyScriptHasNoCommands) {
    auto script = ParseScript("# nothing to do\n\n", "empty.mms");
    // Having nothing to do is a valid script, not an error.
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->commands.empty());
}

TEST(ScriptHelp, ListsEveryCommand) {
    const std::string help = ScriptCommandsHelp();
    // The search puts two blanks before each name, and the blank after wait keeps the entries of
    // wait-scene and wait-log from standing in for it.
    for (const char* name :
         {"wait ", "wait-scene", "wait-log", "click", "call", "axis", "button", "key", "pad", "expect-scene",
          "expect-log", "expect-no-log", "expect-text", "expect-active", "expect-field", "screenshot", "quit"})
        EXPECT_NE(help.find(std::string("  ") + name), std::string::npos) << name;
}

}  // namespace
}  // namespace mm::app

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/display/Fonts.hpp"
#include "runtime/display/TextLayout.hpp"
#include "runtime/display/Utf8.hpp"
#include "tests/support/TestApp.hpp"

namespace {

using rt::Fonts;
using rt::TextFormat;
using rt::TextLayout;

// Marks that must never begin a line, and marks that must never end one.
const std::u32string kClosing = U"，。、；：？！）」』〉》”’,.;:?!)]";
const std::u32string kOpening = U"（「『〈《“‘([";

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fonts = new Fonts(Fonts::Settings{}); }
  static void TearDownTestSuite() {
    delete fonts;
    fonts = nullptr;
  }

  static TextLayout lay(const std::string& text, double width, TextFormat format = {}, TextLayout::Box box = {}) {
    box.width = width;
    return TextLayout::compute(*fonts, text, format, box);
  }
  static std::vector<std::string> lines(const TextLayout& layout) {
    std::vector<std::string> out;
    for (int i = 0; i < layout.numLines(); ++i) out.push_back(layout.lineText(i));
    return out;
  }
  static double widthOf(const std::string& text, TextFormat format = {}) { return lay(text, 0, format).textWidth(); }

  static Fonts* fonts;
};

Fonts* TextLayoutTest::fonts = nullptr;

std::string join(const std::vector<std::string>& parts, const std::string& glue) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? glue : "") + parts[i];
  return out;
}

std::string firstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

// Lines break between words, fill greedily, keep inside the box, and no line starts with closing or ends
// with opening punctuation.
TEST_F(TextLayoutTest, WrapsLatinTextBetweenWords) {
  const std::string text = "The ladybird is a small beetle. It eats tiny insects called aphids, so gardeners love it!";
  for (double width : {180.0, 300.0, 520.0}) {
    SCOPED_TRACE(width);
    TextLayout layout = lay(text, width);
    std::vector<std::string> got = lines(layout);
    ASSERT_GT(got.size(), 1u);
    EXPECT_EQ(join(got, " "), text) << "every break falls on a space and drops only that space";
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_LE(layout.lines()[i].width, width) << got[i];
      if (i + 1 < got.size()) {
        EXPECT_GT(widthOf(got[i] + " " + firstWord(got[i + 1])), width) << "the next word would have fit after: " << got[i];
      }
    }
  }
}

TEST_F(TextLayoutTest, WrapsChinesePerCharacterAndPullsPunctuationDown) {
  struct Case {
    const char* name;
    std::string text;
    int charsPerLine;
    std::vector<std::string> expected;
  };
  // The size is 28 px and every Chinese character and fullwidth mark of WenKai is one em wide, so a box of
  // N em holds N characters.
  const std::vector<Case> cases = {
      {"traditional comma", "小瓢蟲有七個黑點，牠喜歡吃蚜蟲。", 8, {"小瓢蟲有七個黑", "點，牠喜歡吃蚜", "蟲。"}},
      {"simplified comma", "小瓢虫有七个黑点，它喜欢吃蚜虫。", 8, {"小瓢虫有七个黑", "点，它喜欢吃蚜", "虫。"}},
      {"traditional full stop", "蜜蜂會採花蜜。牠們住在蜂巢裡。", 6, {"蜜蜂會採花", "蜜。牠們住在", "蜂巢裡。"}},
      {"simplified full stop", "蜜蜂会采花蜜。它们住在蜂巢里。", 6, {"蜜蜂会采花", "蜜。它们住在", "蜂巢里。"}},
      {"opening quote stays with what follows", "牠說：「我在這裡。」", 3, {"牠說：", "「我在", "這", "裡。」"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayout layout = lay(c.text, c.charsPerLine * 28.0);
    EXPECT_EQ(lines(layout), c.expected);
    EXPECT_EQ(join(lines(layout), ""), c.text);
  }
}

TEST_F(TextLayoutTest, NoLineStartsWithClosingOrEndsWithOpeningPunctuation) {
  const std::vector<std::string> texts = {
      "螳螂有六條腿，前面兩條像鐮刀，可以抓住小蟲。牠會靜靜地等，等蟲子飛過來！「真厲害！」",
      "螳螂有六条腿，前面两条像镰刀，可以抓住小虫。它会静静地等，等虫子飞过来！「真厉害！」",
      "Look (closely): the moth “hides” on the bark, doesn't it? Yes!",
  };
  for (const std::string& text : texts) {
    for (double width = 60; width <= 400; width += 17) {
      TextLayout layout = lay(text, width);
      for (const std::string& line : lines(layout)) {
        std::u32string cps = rt::decodeUtf8(line);
        ASSERT_FALSE(cps.empty()) << text << " at " << width;
        EXPECT_EQ(kClosing.find(cps.front()), std::u32string::npos) << "starts a line: " << line << " at " << width;
        EXPECT_EQ(kOpening.find(cps.back()), std::u32string::npos) << "ends a line: " << line << " at " << width;
      }
    }
  }
}

TEST_F(TextLayoutTest, MixedLatinAndChineseKeepsLatinWordsWhole) {
  TextLayout layout = lay("我最喜歡ladybirds和butterflies，你呢？", 6 * 28.0);
  std::vector<std::string> got = lines(layout);
  EXPECT_EQ(join(got, ""), "我最喜歡ladybirds和butterflies，你呢？");
  EXPECT_NE(std::find_if(got.begin(), got.end(), [](const std::string& l) { return l.find("ladybirds") != std::string::npos; }),
            got.end());
  EXPECT_NE(std::find_if(got.begin(), got.end(), [](const std::string& l) { return l.find("butterflies，") != std::string::npos; }),
            got.end())
      << "the comma stays with the word before it";
  for (const std::string& line : got) EXPECT_FALSE(line.empty());
}

TEST_F(TextLayoutTest, WordLongerThanTheLineBreaksBetweenCharacters) {
  const std::string word = "Supercalifragilisticexpialidocious";
  TextLayout layout = lay("A " + word + " bug", 150);
  std::vector<std::string> got = lines(layout);
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got.front(), "A");
  EXPECT_EQ(got.back(), "bug");
  std::string middle;
  for (std::size_t i = 1; i + 1 < got.size(); ++i) {
    middle += got[i];
    EXPECT_LE(layout.lines()[i].width, 150);
    if (i + 2 < got.size()) {
      EXPECT_GT(layout.lines()[i].width, 100) << "each piece fills its line";
    }
  }
  EXPECT_EQ(middle, word);
}

TEST_F(TextLayoutTest, ExplicitNewlines) {
  struct Case {
    const char* text;
    bool multiline;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"one\ntwo", true, {"one", "two"}},
      {"one\n\ntwo", true, {"one", "", "two"}},
      {"one\n", true, {"one", ""}},
      {"\none", true, {"", "one"}},
      {"one\r\ntwo\rthree", true, {"one", "two", "three"}},
      {"一\n二", true, {"一", "二"}},
      {"one\ntwo", false, {"one two"}},
      {"", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayout::Box box;
    box.multiline = c.multiline;
    TextLayout layout = lay(c.text, 0, {}, box);
    EXPECT_EQ(lines(layout), c.expected);
  }
  // Lines follow each other without gaps, and an empty line is as tall as a line of text.
  TextLayout layout = lay("one\n\ntwo", 0);
  ASSERT_EQ(layout.numLines(), 3);
  EXPECT_DOUBLE_EQ(layout.lines()[1].y, layout.lines()[0].height);
  EXPECT_DOUBLE_EQ(layout.lines()[1].height, layout.lines()[0].height);
  EXPECT_DOUBLE_EQ(layout.textHeight(), 3 * layout.lines()[0].height);
}

TEST_F(TextLayoutTest, WithoutWordWrapALineRunsPastTheBox) {
  TextLayout::Box box;
  box.wordWrap = false;
  TextLayout layout = lay("a long line that does not wrap", 100, {}, box);
  EXPECT_EQ(layout.numLines(), 1);
  EXPECT_GT(layout.textWidth(), 100);
  EXPECT_EQ(layout.bounds().width, 100);
  EXPECT_EQ(layout.inkBounds().right(), 100) << "what lies outside the box is clipped";
}

TEST_F(TextLayoutTest, AlignmentOffsetsEachLine) {
  struct Case {
    TextFormat::Align align;
    double factor;  // share of the free width that goes to the left of the line
  };
  for (const Case& c : {Case{TextFormat::Align::Left, 0}, Case{TextFormat::Align::Center, 0.5}, Case{TextFormat::Align::Right, 1}}) {
    TextFormat format;
    format.align = c.align;
    // Spaces at the end of a line do not push a right-aligned line away from the edge.
    TextLayout layout = lay("Bee   \nCaterpillar", 400, format);
    ASSERT_EQ(layout.numLines(), 2);
    for (const TextLayout::Line& line : layout.lines()) {
      EXPECT_NEAR(line.x, (400 - line.width) * c.factor, 1e-9);
      EXPECT_GT(line.width, 0);
    }
    EXPECT_DOUBLE_EQ(layout.lines()[0].width, widthOf("Bee"));
  }
}

TEST_F(TextLayoutTest, VerticalAlignmentAndLeading) {
  TextFormat format;
  TextLayout plain = lay("one\ntwo\nthree", 300, format);
  format.leading = 10;
  TextLayout led = lay("one\ntwo\nthree", 300, format);
  EXPECT_DOUBLE_EQ(led.textHeight(), plain.textHeight() + 20) << "leading goes between lines only";
  EXPECT_DOUBLE_EQ(led.lines()[2].y, plain.lines()[2].y + 20);

  TextLayout::Box box;
  box.height = 300;
  struct Case {
    TextFormat::VerticalAlign align;
    double factor;
  };
  for (const Case& c : {Case{TextFormat::VerticalAlign::Top, 0}, Case{TextFormat::VerticalAlign::Middle, 0.5},
                        Case{TextFormat::VerticalAlign::Bottom, 1}}) {
    format.verticalAlign = c.align;
    TextLayout layout = lay("one\ntwo\nthree", 300, format, box);
    EXPECT_NEAR(layout.lines()[0].y, (300 - layout.textHeight()) * c.factor, 1e-9);
    EXPECT_EQ(layout.bounds(), (rt::Rect{0, 0, 300, 300}));
  }
  // Text taller than the box shows its beginning, whatever the alignment.
  box.height = 20;
  format.verticalAlign = TextFormat::VerticalAlign::Bottom;
  EXPECT_EQ(lay("one\ntwo\nthree", 300, format, box).lines()[0].y, 0);
}

TEST_F(TextLayoutTest, EveryCharacterIsDrawnByAFaceThatHasIt) {
  struct Case {
    const char* language;
    std::string text;
    std::string face;  // the face that draws the language's own characters
  };
  const std::vector<Case> cases = {
      {"en", "A stick insect can look just like a twig, so birds fly right past it. “Wow!” — café", "Andika"},
      {"tc", "竹節蟲看起來就像一根小樹枝，所以鳥兒會直接飛過去。「哇！」", "LXGW WenKai"},
      {"sc", "竹节虫看起来就像一根小树枝，所以鸟儿会直接飞过去。「哇！」", "LXGW WenKai"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    TextLayout layout = lay(c.text, 300);
    std::u32string drawn;
    for (const TextLayout::Line& line : layout.lines()) {
      for (const TextLayout::Run& run : line.runs) {
        std::u32string cps = rt::decodeUtf8(layout.text().substr(run.begin, run.end - run.begin));
        for (char32_t cp : cps) {
          EXPECT_TRUE(fonts->provides(run.face, cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
          if (cp > U' ') {
            EXPECT_EQ(fonts->info(run.face).family, c.face) << "U+" << std::hex << static_cast<unsigned>(cp);
          }
          if (cp != U' ') drawn += cp;
        }
      }
    }
    std::u32string expected;
    for (char32_t cp : rt::decodeUtf8(c.text))
      if (cp != U' ') expected += cp;
    EXPECT_EQ(drawn, expected) << "every character is drawn once";
  }
}

TEST_F(TextLayoutTest, GlyphsAFaceLacksComeFromTheFallbackOrAreLeftOut) {
  // U+3400 is not in WenKai but is in Noto Sans CJK; no installed font has the ladybird emoji.
  testing::internal::CaptureStderr();
  TextLayout layout = lay("小㐀🐞蟲", 0);
  std::string log = testing::internal::GetCapturedStderr();
  std::vector<std::string> families;
  for (const TextLayout::Run& run : layout.lines().at(0).runs) families.push_back(fonts->info(run.face).family);
  EXPECT_EQ(families, (std::vector<std::string>{"LXGW WenKai", "Noto Sans CJK SC", "LXGW WenKai"}));
  EXPECT_EQ(layout.lineText(0), "小㐀🐞蟲");
  EXPECT_NE(log.find("U+1F41E"), std::string::npos);
  // A borrowed glyph does not make its line taller.
  EXPECT_DOUBLE_EQ(layout.lines()[0].height, lay("小蟲", 0).lines()[0].height);
}

TEST_F(TextLayoutTest, QuotesAndDashesFollowTheScriptAroundThem) {
  TextLayout zh = lay("“瓢蟲”……", 0);
  for (const TextLayout::Run& run : zh.lines()[0].runs) EXPECT_EQ(fonts->info(run.face).family, "LXGW WenKai");
  TextLayout en = lay("“Bee”…", 0);
  for (const TextLayout::Run& run : en.lines()[0].runs) EXPECT_EQ(fonts->info(run.face).family, "Andika");
}

TEST_F(TextLayoutTest, MalformedUtf8ReadsAsReplacementCharacters) {
  TextLayout layout = lay(std::string("ab\xff\xc3") + "c", 0);
  EXPECT_EQ(layout.lineText(0), "ab\xEF\xBF\xBD\xEF\xBF\xBD" "c");
  EXPECT_GT(layout.textWidth(), 0);
}

TEST(Fonts, FindsTheGameFacesByRoleAndWeight) {
  Fonts fonts(Fonts::Settings{});
  struct Case {
    const char* role;
    bool bold;
    const char* family;
  };
  for (const Case& c : {Case{"body", false, "Andika"}, Case{"body", true, "Andika"}, Case{"chinese", false, "LXGW WenKai"},
                        Case{"chinese", true, "LXGW WenKai"}, Case{"fallback", false, "Noto Sans CJK SC"},
                        Case{"LXGW WenKai", false, "LXGW WenKai"}}) {
    SCOPED_TRACE(std::string(c.role) + (c.bold ? " bold" : ""));
    Fonts::FaceId id = fonts.face(c.role, c.bold);
    ASSERT_NE(id, Fonts::NONE);
    EXPECT_EQ(fonts.info(id).family, c.family);
    EXPECT_FALSE(fonts.info(id).syntheticBold) << "Debian ships a bold file for each face";
    if (c.bold) {
      EXPECT_NE(fonts.info(id).path, fonts.info(fonts.face(c.role, false)).path);
    }
  }
  EXPECT_EQ(fonts.face("body"), fonts.face("Andika")) << "a role and its family are one face";
  EXPECT_THROW(fonts.info(1000), std::logic_error);
}

TEST(Fonts, MissingFamilyFallsBackAndIsLoggedOnce) {
  Fonts fonts(Fonts::Settings{});
  testing::internal::CaptureStderr();
  Fonts::FaceId first = fonts.face("No Such Family Anywhere");
  Fonts::FaceId second = fonts.face("no such family anywhere", false);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(first, fonts.face("body"));
  EXPECT_EQ(second, first);
  std::size_t at = log.find("No Such Family Anywhere");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(log.find("No Such Family Anywhere", at + 1), std::string::npos);
}

TEST(Fonts, FontFolderIsSearchedFirst) {
  rt::test::TempDir dir;
  std::filesystem::copy_file("/usr/share/fonts/truetype/andika/Andika-Regular.ttf", dir.path() / "Mine.ttf");
  Fonts fonts(Fonts::Settings{dir.str(), true});
  EXPECT_EQ(fonts.info(fonts.face("body")).path, (dir.path() / "Mine.ttf").string());
  EXPECT_EQ(fonts.info(fonts.face("chinese")).family, "LXGW WenKai") << "what the folder lacks comes from the system";
}

TEST(Fonts, TheListedFilesOpenWithoutAScanOfTheSystemsFonts) {
  rt::test::TempDir dir;
  std::filesystem::copy_file("/usr/share/fonts/truetype/andika/Andika-Regular.ttf", dir.path() / "Mine.ttf");
  const std::string andika = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
  struct Case {
    const char* what;
    std::string fontDir;
    std::vector<Fonts::KnownFile> known;
    std::string bodyPath;
    bool scans;
  } cases[] = {
      {"the listed files", "", Fonts::debianFiles(), andika, false},
      {"a font folder first", dir.str(), Fonts::debianFiles(), (dir.path() / "Mine.ttf").string(), false},
      {"a listed file missing", "", {{"Andika", false, (dir.path() / "Gone.ttf").string(), 0}}, andika, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fonts::Settings settings;
    settings.fontDir = c.fontDir;
    settings.knownFiles = c.known;
    Fonts fonts(settings);
    Fonts::FaceId body = fonts.face("body");
    ASSERT_NE(body, Fonts::NONE);
    EXPECT_EQ(fonts.info(body).path, c.bodyPath);
    EXPECT_NE(fonts.font(body, 24), nullptr);
    if (c.scans) {
      EXPECT_TRUE(fonts.systemScanned()) << "a missing file is looked for through fontconfig";
      continue;
    }
    for (const char* role : {"chinese", "fallback"})
      for (bool bold : {false, true}) ASSERT_NE(fonts.face(role, bold), Fonts::NONE) << role << bold;
    EXPECT_NE(fonts.face("body", true), body);
    EXPECT_EQ(fonts.info(fonts.face("fallback")).family, "Noto Sans CJK SC");
    EXPECT_TRUE(fonts.provides(fonts.face("fallback"), U'\u4F60')) << "the collection's simplified Chinese face";
    EXPECT_NE(fonts.faceFor(U'\u4F60', {fonts.face("chinese")}), Fonts::NONE);
    EXPECT_FALSE(fonts.systemScanned()) << "the game's faces need no scan";
  }
}

TEST(Fonts, WithNoFontsAtAllTextIsEmptyButLaidOut) {
  rt::test::TempDir empty;
  testing::internal::CaptureStderr();
  Fonts fonts(Fonts::Settings{empty.str(), false});
  TextLayout layout = TextLayout::compute(fonts, "Hello 你好", {}, {});
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(fonts.face("body"), Fonts::NONE);
  EXPECT_EQ(layout.numLines(), 1);
  EXPECT_EQ(layout.textWidth(), 0);
  EXPECT_TRUE(layout.lines()[0].runs.empty());
  EXPECT_TRUE(layout.inkBounds().empty());
}

TEST(Fonts, OneOpenFaceServesEverySizeAsIfOpenedAtIt) {
  struct Case {
    const char* role;
    bool bold;
    const char* text;
  } cases[] = {
      {"body", false, "Busy bees"},
      {"body", true, "Busy bees"},
      {"chinese", false, "\u87B3\u8782\u5F88\u5FD9"},
      {"fallback", true, "\u4F60\u597D"},
  };
  auto pixels = [](const std::shared_ptr<SDL_Surface>& s) {
    std::vector<unsigned char> out;
    for (int y = 0; s && y < s->h; ++y) {
      auto* row = static_cast<const unsigned char*>(s->pixels) + static_cast<long>(y) * s->pitch;
      out.insert(out.end(), row, row + s->w * 4);
    }
    return out;
  };
  Fonts shared(Fonts::Settings{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Fonts::FaceId face = shared.face(c.role, c.bold);
    ASSERT_NE(face, Fonts::NONE);
    // Sizes one after another as a scaling tween asks for them, then back and forth.
    for (int px = 8; px < 200; px += 3) ASSERT_NE(shared.render(face, px, c.text), nullptr) << px;
    for (int px : {37, 12, 96, 37}) {
      SCOPED_TRACE(px);
      Fonts fresh(Fonts::Settings{});
      Fonts::FaceId freshFace = fresh.face(c.role, c.bold);
      EXPECT_EQ(shared.measure(face, px, c.text), fresh.measure(freshFace, px, c.text));
      Fonts::Metrics a = shared.metrics(face, px), b = fresh.metrics(freshFace, px);
      EXPECT_EQ(std::tie(a.ascent, a.descent, a.height, a.lineSkip), std::tie(b.ascent, b.descent, b.height, b.lineSkip));
      // A string not drawn before, so it is rendered now at this size rather than taken from the cache.
      std::string unseen = std::string(c.text) + " " + std::to_string(px);
      EXPECT_EQ(pixels(shared.render(face, px, unseen)), pixels(fresh.render(freshFace, px, unseen)));
    }
  }
  EXPECT_EQ(shared.openFontCount(), 4) << "a face is opened once, whatever the sizes";
  EXPECT_FALSE(shared.systemScanned());
}

}  // namespace

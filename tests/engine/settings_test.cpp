/*
 * Tests settings whose keys, types and defaults are declared in a schema and whose values then
 * come from TOML text, a file or single text overrides. Most tests are tables of cases: a row
 * loads its input into a Settings object, then compares both the error text and a snapshot of
 * every declared key with what is expected. That comparison also holds failed loads to changing
 * nothing. Later tests cover the size and nesting limits applied ahead of the parser and the
 * ranges numbers must keep to. Misuse by the calling code ends the program, so it is checked with
 * death tests.
 */
#include "engine/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/toml_limits.h"

namespace engine {
namespace {

using Strings = std::vector<std::string>;

// A load's error text, or nothing when it succeeded.
std::optional<std::string> error_of(const Status& s) {
  // Success is nullopt and not an empty string, so a failure with an empty message would still
  // differ from a success.
  if (s.ok()) return std::nullopt;
  return s.message();
}

// Covers all five value types, and keys at the top level, in a table and in a nested table. The
// tables of cases below compare against these defaults, so a change here changes what they expect.
SettingsSchema make_schema() {
  SettingsSchema s;
  s.add("title", std::string("Cargo"), "window title");
  s.add("menu.privacy_url", std::string("https://example.com/privacy"));
  s.add("menu.store_url", std::string("https://example.com/store"));
  s.add("garage.truck_price", std::int64_t{1000});
  s.add("ads.enabled", true);
  s.add("ads.ids.interstitial_high", std::string("id-h"));
  s.add("ads.test_devices", Strings{"device-a"});
  s.add("sim.latency", 0.5);
  return s;
}

class SettingsTest : public ::testing::Test {
 protected:
  // Declared before settings_ because members are initialised in declaration order and settings_
  // is built from it.
  SettingsSchema schema_ = make_schema();
  Settings settings_{schema_};

  // Every value, compared as a whole so that a load that changes too much is caught as well.
  std::map<std::string, SettingValue> snapshot() const {
    std::map<std::string, SettingValue> out;
    for (const auto& [key, def] : schema_.defaults()) {
      // The numbers are the positions of the types in SettingValue: 0 boolean, 1 integer, 2 float,
      // 3 string, and the list last. The getter has to match the declared type, as a mismatch
      // stops the program, so reordering the variant means changing these cases too.
      switch (def.index()) {
        case 0:
          out[key] = settings_.get_bool(key);
          break;
        case 1:
          out[key] = settings_.get_int(key);
          break;
        case 2:
          out[key] = settings_.get_float(key);
          break;
        case 3:
          out[key] = settings_.get_string(key);
          break;
        default:
          out[key] = settings_.get_string_list(key);
          break;
      }
    }
    return out;
  }
};

TEST_F(SettingsTest, StartsWithTheDefaults) {
  EXPECT_EQ(snapshot(), schema_.defaults());
}

struct GoodDoc {
  const char* name;
  const char* toml;
  std::map<std::string, SettingValue> changed;  // every other key keeps its default
};

// An integer literal is accepted for a float key, so 2 becomes 2.0; the reverse is refused in the
// bad documents. An unknown table is accepted while it is empty, since it then holds no key to
// look up.
TEST_F(SettingsTest, GoodDocumentsSetExactlyTheirKeys) {
  const GoodDoc docs[] = {
      {"empty", "", {}},
      {"comment only", "# nothing here\n", {}},
      {"table",
       "[menu]\nprivacy_url = \"https://a.example/p\"\n",
       {{"menu.privacy_url", std::string("https://a.example/p")}}},
      {"dotted key", "menu.store_url = \"s\"\n", {{"menu.store_url", std::string("s")}}},
      {"inline table",
       "menu = { store_url = \"s\", privacy_url = \"p\" }\n",
       {{"menu.store_url", std::string("s")}, {"menu.privacy_url", std::string("p")}}},
      {"nested table",
       "[ads.ids]\ninterstitial_high = \"ca-app-pub-1/2\"\n",
       {{"ads.ids.interstitial_high", std::string("ca-app-pub-1/2")}}},
      {"top level and tables",
       "title = \"T\"\n[ads]\nenabled = false\n[garage]\ntruck_price = -5\n",
       {{"title", std::string("T")},
        {"ads.enabled", false},
        {"garage.truck_price", std::int64_t{-5}}}},
      {"largest integer",
       "garage.truck_price = 9223372036854775807\n",
       {{"garage.truck_price", std::int64_t{9223372036854775807}}}},
      {"float", "sim.latency = 0.25\n", {{"sim.latency", 0.25}}},
      {"integer literal for a float", "sim.latency = 2\n", {{"sim.latency", 2.0}}},
      {"string list",
       "ads.test_devices = [\"x\", \"y\"]\n",
       {{"ads.test_devices", Strings{"x", "y"}}}},
      {"empty list", "ads.test_devices = []\n", {{"ads.test_devices", Strings{}}}},
      {"unicode string",
       "title = \"Lastwagen \\u00fc 🚚\"\n",
       {{"title", std::string("Lastwagen \xc3\xbc 🚚")}}},
      {"empty unknown table", "[later]\n", {}},
  };
  for (const GoodDoc& d : docs) {
    // Starts each row from the defaults, or a value set by an earlier row would show up in this
    // row's snapshot.
    settings_ = Settings(schema_);
    EXPECT_EQ(error_of(settings_.load_text(d.toml, "game.toml")), std::nullopt) << d.name;
    // The expectation is the full set of defaults with the row's changes laid over it, so a key
    // changed by mistake fails the row as well.
    std::map<std::string, SettingValue> want = schema_.defaults();
    for (const auto& [k, v] : d.changed) want[k] = v;
    EXPECT_EQ(snapshot(), want) << d.name;
  }
}

TEST_F(SettingsTest, KeysTheDocumentLeavesOutKeepTheirValues) {
  ASSERT_EQ(error_of(settings_.load_text("title = \"first\"\nsim.latency = 1.5", "a.toml")),
            std::nullopt);
  ASSERT_EQ(error_of(settings_.load_text("title = \"second\"", "b.toml")), std::nullopt);
  EXPECT_EQ(settings_.get_string("title"), "second");
  // Still the 1.5 from the first document, not the default 0.5: a load lays its keys over the
  // current values and does not reset the others.
  EXPECT_EQ(settings_.get_float("sim.latency"), 1.5);
}

struct BadDoc {
  const char* name;
  const char* toml;
  const char* error;
};

// Each bad document also sets a good key first: a failed load must not keep that change.
TEST_F(SettingsTest, BadDocumentsAreRejectedWithTheirErrorAndChangeNothing) {
  // Undeclared names are reported by their full dotted path. A plain value at "menu", which is
  // only a table of declared keys, counts as an unknown key, while a table at "menu.privacy_url",
  // which is declared, is a type error. A list is refused as a whole if one element is not a
  // string.
  const BadDoc docs[] = {
      {"unknown top-level key", "nope = 1", "game.toml: unknown key 'nope'"},
      {"unknown key in a table", "[menu]\nfoo = \"x\"", "game.toml: unknown key 'menu.foo'"},
      {"unknown key in an unknown table", "[menuu]\nprivacy_url = \"x\"",
       "game.toml: unknown key 'menuu.privacy_url'"},
      {"value where a table is declared", "menu = 3", "game.toml: unknown key 'menu'"},
      {"integer for a bool", "ads.enabled = 1", "game.toml: key 'ads.enabled' must be a boolean"},
      {"string for a bool", "ads.enabled = \"true\"",
       "game.toml: key 'ads.enabled' must be a boolean"},
      {"float for an integer", "garage.truck_price = 1.5",
       "game.toml: key 'garage.truck_price' must be an integer"},
      {"string for an integer", "garage.truck_price = \"1000\"",
       "game.toml: key 'garage.truck_price' must be an integer"},
      {"date for an integer", "garage.truck_price = 1979-05-27",
       "game.toml: key 'garage.truck_price' must be an integer"},
      {"string for a float", "sim.latency = \"fast\"",
       "game.toml: key 'sim.latency' must be a float"},
      {"bool for a float", "sim.latency = true", "game.toml: key 'sim.latency' must be a float"},
      {"integer for a string", "[menu]\nprivacy_url = 5",
       "game.toml: key 'menu.privacy_url' must be a string"},
      {"table for a string", "[menu.privacy_url]\nhost = \"x\"",
       "game.toml: key 'menu.privacy_url' must be a string"},
      {"string for a list", "ads.test_devices = \"a\"",
       "game.toml: key 'ads.test_devices' must be an array of strings"},
      {"mixed list", "ads.test_devices = [\"a\", 1]",
       "game.toml: key 'ads.test_devices' must be an array of strings"},
      {"nested list", "ads.test_devices = [[\"a\"]]",
       "game.toml: key 'ads.test_devices' must be an array of strings"},
  };
  for (const BadDoc& d : docs) {
    settings_ = Settings(schema_);
    // The title line has to come first: after a header such as [menu] it would be read as
    // menu.title, and the row would fail with a different error.
    const std::string text = std::string("title = \"changed\"\n") + d.toml + "\n";
    EXPECT_EQ(error_of(settings_.load_text(text, "game.toml")), std::optional<std::string>(d.error))
        << d.name;
    // The title must be back at its default too, so values may not be applied until the whole
    // document has been accepted.
    EXPECT_EQ(snapshot(), schema_.defaults()) << d.name;
  }
}

struct SyntaxCase {
  const char* name;
  const char* toml;
  const char* where;  // "SOURCE:line:col: "
};

TEST_F(SettingsTest, SyntaxErrorsNameSourceLineAndColumn) {
  const SyntaxCase cases[] = {
      {"missing value", "title = \"ok\"\nsim.latency =\n", "cfg/game.toml:2:14: "},
      {"unterminated string", "\n\ntitle = \"open\n", "cfg/game.toml:3:14: "},
      {"redefined key", "title = \"a\"\ntitle = \"b\"\n", "cfg/game.toml:2:9: "},
      {"bad table header", "[menu\nprivacy_url = \"x\"\n", "cfg/game.toml:1:6: "},
  };
  for (const SyntaxCase& c : cases) {
    const std::optional<std::string> err = error_of(settings_.load_text(c.toml, "cfg/game.toml"));
    // An assertion that ends the test, because the lines below dereference err.
    ASSERT_TRUE(err) << c.name;
    // Only the position is compared, as the wording after it is left to the parser. The next check
    // just asks that some wording follows.
    EXPECT_TRUE(err->starts_with(c.where)) << c.name << ": " << *err;
    EXPECT_GT(err->size(), std::string(c.where).size()) << c.name << ": no message";
    // The settings are not renewed between rows here, so a row that let a change through would
    // fail at this line.
    EXPECT_EQ(snapshot(), schema_.defaults()) << c.name;
  }
}

TEST_F(SettingsTest, LoadFileReadsTheFileOrNamesIt) {
  // The process id keeps test programs running at the same time from writing to the same file.
  const std::string path = ::testing::TempDir() + "settings-" + std::to_string(getpid()) + ".toml";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before load_file reads it.
  std::ofstream(path) << "[garage]\ntruck_price = 2500\n";
  EXPECT_EQ(error_of(settings_.load_file(path)), std::nullopt);
  EXPECT_EQ(settings_.get_int("garage.truck_price"), 2500);
  std::ofstream(path) << "[garage]\nprice = 2500\n";
  EXPECT_EQ(error_of(settings_.load_file(path)), path + ": unknown key 'garage.price'");
  // error_of() keeps only the message, so the file is loaded once more to look at the kind of
  // error.
  EXPECT_EQ(settings_.load_file(path).kind(), ErrorKind::kInvalidArgument);
  std::filesystem::remove(path);
  EXPECT_EQ(error_of(settings_.load_file(path)), path + ": cannot open: No such file or directory");
  EXPECT_EQ(settings_.load_file(path).kind(), ErrorKind::kNotFound);
  // The value from the one good load has outlasted four failed ones, two with an unknown key and
  // two with the file gone.
  EXPECT_EQ(settings_.get_int("garage.truck_price"), 2500);
}

struct TextCase {
  const char* key;
  const char* text;
  std::optional<SettingValue> want;  // nothing: rejected, the value stays
};

TEST_F(SettingsTest, SetFromTextParsesAsTheKeysType) {
  // Empty text is a valid string and an empty list, but not a boolean or a number. Numbers must
  // use up the whole text, so "12abc" and " 12" are refused, whereas list items lose the spaces
  // around them. 9223372036854775808 is one more than a 64-bit signed integer can hold. An
  // undeclared key gives false here, although reading one through a getter ends the program.
  const TextCase cases[] = {
      {"ads.enabled", "false", false},
      {"ads.enabled", "0", false},
      {"ads.enabled", "1", true},
      {"ads.enabled", "true", true},
      {"ads.enabled", "yes", std::nullopt},
      {"ads.enabled", "True", std::nullopt},
      {"ads.enabled", "", std::nullopt},
      {"garage.truck_price", "42", std::int64_t{42}},
      {"garage.truck_price", "-7", std::int64_t{-7}},
      {"garage.truck_price", "9223372036854775807", std::int64_t{9223372036854775807}},
      {"garage.truck_price", "9223372036854775808", std::nullopt},
      {"garage.truck_price", "4.5", std::nullopt},
      {"garage.truck_price", "12abc", std::nullopt},
      {"garage.truck_price", " 12", std::nullopt},
      {"garage.truck_price", "", std::nullopt},
      {"sim.latency", "0.25", 0.25},
      {"sim.latency", "3", 3.0},
      {"sim.latency", "-1e3", -1000.0},
      {"sim.latency", "fast", std::nullopt},
      {"sim.latency", "1.5s", std::nullopt},
      {"title", "", std::string()},
      {"title", "a, b = c", std::string("a, b = c")},
      {"ads.test_devices", "x,y", Strings{"x", "y"}},
      {"ads.test_devices", " x , y ,z", Strings{"x", "y", "z"}},
      {"ads.test_devices", "one", Strings{"one"}},
      {"ads.test_devices", "", Strings{}},
      {"undeclared.key", "1", std::nullopt},
  };
  for (const TextCase& c : cases) {
    settings_ = Settings(schema_);
    const auto before = snapshot();
    EXPECT_EQ(settings_.set_from_text(c.key, c.text), c.want.has_value())
        << c.key << " = '" << c.text << "'";
    auto want = before;
    // A rejected row leaves want equal to before, so the snapshot then proves that the old value
    // stayed.
    if (c.want) want[c.key] = *c.want;
    EXPECT_EQ(snapshot(), want) << c.key << " = '" << c.text << "'";
  }
}

using SettingsDeathTest = SettingsTest;

// The suite name ends in DeathTest so that googletest runs it ahead of the ordinary suites.
TEST_F(SettingsDeathTest, MisuseInCodeStopsWithAMessage) {
  // In this style the child process runs the test program anew up to the statement under test, and
  // does not carry on from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The second argument is a regular expression searched for in the child's error output, so text
  // around it is allowed and each dot matches any character.
  EXPECT_DEATH(settings_.get_int("garage.price"), "undeclared setting 'garage.price'");
  EXPECT_DEATH(settings_.get_string("garage.truck_price"),
               "setting 'garage.truck_price' is an integer, not a string");
  EXPECT_DEATH(settings_.get_float("ads.test_devices"),
               "setting 'ads.test_devices' is an array of strings, not a float");
  // A default-constructed Settings has no schema behind it, so even a key that schema_ declares is
  // unknown to it.
  EXPECT_DEATH(Settings().get_bool("ads.enabled"), "undeclared setting 'ads.enabled'");
  EXPECT_DEATH(schema_.add("sim.latency", 1.0), "setting 'sim.latency' is declared twice");
  // A name cannot be both a value and a table. This adds the outer name after an inner one exists,
  // and the next check adds an inner name below an existing value. Each statement runs in a child
  // process, so schema_ stays as it was in this one.
  EXPECT_DEATH(schema_.add("menu", std::string()),
               "setting 'menu.privacy_url' is inside setting 'menu'");
  EXPECT_DEATH(schema_.add("title.font", std::string()),
               "setting 'title.font' is inside setting 'title'");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A document of one key with `parts` dotted parts, as the file that overflowed the parser's stack.
std::string dotted_key(int parts) {
  // dotted_key(3) gives "a.a.a = 1" and a newline. The key alone is 2 * parts - 1 characters long,
  // which is where the substr lengths in the tests come from: 79 for 40 parts, 39 for 20 and 63
  // for 32.
  std::string key = "a";
  for (int i = 1; i < parts; ++i) key += ".a";
  return key + " = 1\n";
}

std::string repeated(const std::string& unit, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

struct LimitCase {
  const char* name;
  std::string toml;
  std::string error;  // what load_text says
};

// Each refused before the parser sees it; the 30,000-part key used to end the program with a
// stack overflow inside the parser.
TEST_F(SettingsTest, DocumentsPastTheSizeOrNestingLimitsAreRefusedBeforeParsing) {
  const std::string deep = ": nested deeper than 32 levels (keys, tables and arrays together)";
  const LimitCase cases[] = {
      {"30,000-part dotted key", dotted_key(30000), "big.toml:1" + deep},
      {"33-part dotted key", dotted_key(33), "big.toml:1" + deep},
      {"table header", "title = \"x\"\n[" + dotted_key(40).substr(0, 79) + "]\n",
       "big.toml:2" + deep},
      {"key under a deep header", "[" + dotted_key(20).substr(0, 39) + "]\n" + dotted_key(20),
       "big.toml:2" + deep},
      {"quoted parts", repeated("\"q\".", 40) + "x = 1\n", "big.toml:1" + deep},
      {"nested arrays", "x = " + repeated("[", 40) + repeated("]", 40) + "\n", "big.toml:1" + deep},
      {"nested inline tables", "x = " + repeated("{a = ", 40) + "1" + repeated("}", 40) + "\n",
       "big.toml:1" + deep},
      {"too large", "title = \"" + std::string(kMaxSettingsBytes, 'x') + "\"\n",
       "big.toml: the file is 1048587 bytes; a settings file may hold at most 1048576"},
      // The parser's white-space test reaches undefined behaviour on most non-ASCII characters.
      {"non-ASCII in a key", "[a]\nf\xc3\xa9 = 1\n",
       "big.toml:2: a non-ASCII character outside a string or comment (TOML allows none there, "
       "and the parser mishandles it)"},
      // A quote glued to a value is part of that value for the parser, not a string.
      {"quote glued to a value", "[a]\nb = 2A\"\"\"x\xef\xbb\xba\"\"\"\n",
       "big.toml:2: a non-ASCII character outside a string or comment (TOML allows none there, "
       "and the parser mishandles it)"},
      {"quote after a dot in a value",
       "\xef\xbb\xbf"
       "e = 1!DMOB''.'8\xc2\xbfne'\n",
       "big.toml:1: a non-ASCII character outside a string or comment (TOML allows none there, "
       "and the parser mishandles it)"},
      // Nor does a brace glued to a value open an inline table: "0{'" is one token to the parser.
      {"brace glued to a value", "e=0{'\xc2\xbf'\n",
       "big.toml:1: a non-ASCII character outside a string or comment (TOML allows none there, "
       "and the parser mishandles it)"},
      {"bracket glued to a value", "e = [1[\"\xc2\xbf\"]]\n",
       "big.toml:1: a non-ASCII character outside a string or comment (TOML allows none there, "
       "and the parser mishandles it)"},
      {"non-ASCII after a line-ending backslash", "title = \"\"\"a\\\n  \xc3\xa9\"\"\"\n",
       "big.toml:1: a non-ASCII character after a backslash (TOML allows none there, and the "
       "parser mishandles it)"},
  };
  for (const LimitCase& c : cases) {
    settings_ = Settings(schema_);
    EXPECT_EQ(error_of(settings_.load_text(c.toml, "big.toml")),
              std::optional<std::string>(c.error))
        << c.name;
    // Some of these documents also set a valid title, so this shows that a refusal applies none of
    // the document.
    EXPECT_EQ(snapshot(), schema_.defaults()) << c.name;
  }
}

// Within the limits the parser decides: strings and comments may hold anything.
TEST_F(SettingsTest, TextWithinTheLimitsReachesTheParser) {
  // 32 parts is the deepest key allowed. Being told that the key is unknown proves that the text
  // got past the limits and was parsed.
  EXPECT_EQ(
      error_of(settings_.load_text(dotted_key(32), "ok.toml")),
      std::optional<std::string>("ok.toml: unknown key '" + dotted_key(32).substr(0, 63) + "'"));
  // The first three bytes are a UTF-8 byte order mark. The string holds 100 dots and the comment
  // has brackets, braces and 50 more dots; counted as nesting, they would go past 32 levels.
  EXPECT_EQ(error_of(settings_.load_text("\xef\xbb\xbftitle = \"Grüße " + repeated("a.b.", 50) +
                                             "\" # ünïcode [[[[ {{{{ " + repeated(".", 50) + "\n",
                                         "ok.toml")),
            std::nullopt);
  EXPECT_EQ(settings_.get_string("title"), "Grüße " + repeated("a.b.", 50));
}

SettingsSchema ranged_schema() {
  SettingsSchema s;
  // Both ends belong to the range: the table below accepts 0 and 3600.
  s.add("sim.latency", 0.5, "", SettingRange{0, 3600});
  s.add("ads.overlay", 1.5, "", SettingRange{0, 60});
  // Integer settings hold 64 bits, so the range is what keeps this one within 32.
  s.add("menu.price", std::int64_t{500}, "", SettingRange{0, 2147483647});
  s.add("menu.pack", std::int64_t{1000}, "", SettingRange{-2147483648.0, 2147483647});
  s.add("free.ratio", 1.0);  // a float without a range is still finite
  return s;
}

struct RangeCase {
  const char* toml;
  const char* error;  // nullptr: accepted
};

TEST(SettingsRanges, NumbersOutsideTheirRangeAreRefusedNamingKeyAndRange) {
  // Rows sit on each side of a bound, such as 2147483647 and 2147483648. NaN needs a row of its
  // own because its comparisons are false, so a test for "below the minimum or above the maximum"
  // would let it through. Large integers must appear in the message with all their digits.
  const RangeCase cases[] = {
      {"sim.latency = nan", "g.toml: key 'sim.latency' must be within 0 to 3600, not nan"},
      {"sim.latency = inf", "g.toml: key 'sim.latency' must be within 0 to 3600, not inf"},
      {"sim.latency = -inf", "g.toml: key 'sim.latency' must be within 0 to 3600, not -inf"},
      {"sim.latency = -0.001", "g.toml: key 'sim.latency' must be within 0 to 3600, not -0.001"},
      {"sim.latency = 3600.5", "g.toml: key 'sim.latency' must be within 0 to 3600, not 3600.5"},
      {"sim.latency = 0", nullptr},
      {"sim.latency = 3600", nullptr},
      {"ads.overlay = -1", "g.toml: key 'ads.overlay' must be within 0 to 60, not -1"},
      {"ads.overlay = 61", "g.toml: key 'ads.overlay' must be within 0 to 60, not 61"},
      {"ads.overlay = 60", nullptr},
      {"menu.price = -5", "g.toml: key 'menu.price' must be within 0 to 2147483647, not -5"},
      {"menu.price = 2147483648",
       "g.toml: key 'menu.price' must be within 0 to 2147483647, not 2147483648"},
      {"menu.price = 2147483647", nullptr},
      {"menu.pack = 99999999999999",
       "g.toml: key 'menu.pack' must be within -2147483648 to 2147483647, not 99999999999999"},
      {"menu.pack = -9223372036854775808",
       "g.toml: key 'menu.pack' must be within -2147483648 to 2147483647, not "
       "-9223372036854775808"},
      {"menu.pack = -2147483648", nullptr},
      {"free.ratio = nan", "g.toml: key 'free.ratio' must be a finite number, not nan"},
      {"free.ratio = -1e300", nullptr},
  };
  const SettingsSchema schema = ranged_schema();
  for (const RangeCase& c : cases) {
    Settings s(schema);
    const std::optional<std::string> err = error_of(s.load_text(c.toml, "g.toml"));
    if (c.error) {
      EXPECT_EQ(err, std::optional<std::string>(c.error)) << c.toml;
    } else {
      EXPECT_EQ(err, std::nullopt) << c.toml;
    }
    // Run-time overrides keep to the same ranges.
    const std::string text(c.toml);
    // Splits the row into key and value for set_from_text: the key ends at the first space, and
    // the value starts two characters after the equals sign. Rows must therefore be written as
    // "key = value" with single spaces, so "sim.latency = nan" gives "sim.latency" and "nan".
    const std::string key = text.substr(0, text.find(' '));
    // A row without an error must be accepted here as well. A new Settings is used so that the
    // load above has no influence.
    EXPECT_EQ(Settings(schema).set_from_text(key, text.substr(text.find('=') + 2)), !c.error)
        << c.toml;
  }
}

TEST(SettingsRanges, KeysComingFromTheFileAreEscapedInErrors) {
  const SettingsSchema schema = ranged_schema();
  Settings s(schema);
  // The parser turns the TOML escape into a real ESC byte. The message must show it as the four
  // characters \x1b, since a terminal would take ESC followed by [2J as an order to clear the
  // screen.
  EXPECT_EQ(error_of(s.load_text("\"a\\u001b[2Jb\" = 1", "g.toml")),
            std::optional<std::string>("g.toml: unknown key 'a\\x1b[2Jb'"));
}

using SettingsRangesDeathTest = SettingsTest;

TEST_F(SettingsRangesDeathTest, ARangeMustFitItsKey) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SettingsSchema s;
  // Both declarations die in a child process, so s is still empty when the second one runs.
  EXPECT_DEATH(s.add("a.b", std::string("x"), "", SettingRange{0, 1}),
               "setting 'a.b' has a range but is not a number");
  // The default is held to the range when the key is declared, so a setting is within its range
  // even before anything is loaded.
  EXPECT_DEATH(s.add("a.c", 5.0, "", SettingRange{0, 1}),
               "the default of setting 'a.c' must be within 0 to 1, not 5");
}

}  // namespace
}  // namespace engine

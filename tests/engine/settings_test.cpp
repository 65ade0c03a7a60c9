#include "engine/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

using Strings = std::vector<std::string>;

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
  SettingsSchema schema_ = make_schema();
  Settings settings_{schema_};

  // Every value, compared as a whole so that a load that changes too much is caught as well.
  std::map<std::string, SettingValue> snapshot() const {
    std::map<std::string, SettingValue> out;
    for (const auto& [key, def] : schema_.defaults()) {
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
    settings_ = Settings(schema_);
    EXPECT_EQ(settings_.load_text(d.toml, "game.toml"), std::nullopt) << d.name;
    std::map<std::string, SettingValue> want = schema_.defaults();
    for (const auto& [k, v] : d.changed) want[k] = v;
    EXPECT_EQ(snapshot(), want) << d.name;
  }
}

TEST_F(SettingsTest, KeysTheDocumentLeavesOutKeepTheirValues) {
  ASSERT_EQ(settings_.load_text("title = \"first\"\nsim.latency = 1.5", "a.toml"), std::nullopt);
  ASSERT_EQ(settings_.load_text("title = \"second\"", "b.toml"), std::nullopt);
  EXPECT_EQ(settings_.get_string("title"), "second");
  EXPECT_EQ(settings_.get_float("sim.latency"), 1.5);
}

struct BadDoc {
  const char* name;
  const char* toml;
  const char* error;
};

// Each bad document also sets a good key first: a failed load must not keep that change.
TEST_F(SettingsTest, BadDocumentsAreRejectedWithTheirErrorAndChangeNothing) {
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
    const std::string text = std::string("title = \"changed\"\n") + d.toml + "\n";
    EXPECT_EQ(settings_.load_text(text, "game.toml"), std::optional<std::string>(d.error))
        << d.name;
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
    const std::optional<std::string> err = settings_.load_text(c.toml, "cfg/game.toml");
    ASSERT_TRUE(err) << c.name;
    EXPECT_TRUE(err->starts_with(c.where)) << c.name << ": " << *err;
    EXPECT_GT(err->size(), std::string(c.where).size()) << c.name << ": no message";
    EXPECT_EQ(snapshot(), schema_.defaults()) << c.name;
  }
}

TEST_F(SettingsTest, LoadFileReadsTheFileOrNamesIt) {
  const std::string path = ::testing::TempDir() + "settings-" + std::to_string(getpid()) + ".toml";
  std::ofstream(path) << "[garage]\ntruck_price = 2500\n";
  EXPECT_EQ(settings_.load_file(path), std::nullopt);
  EXPECT_EQ(settings_.get_int("garage.truck_price"), 2500);
  std::ofstream(path) << "[garage]\nprice = 2500\n";
  EXPECT_EQ(settings_.load_file(path), path + ": unknown key 'garage.price'");
  std::filesystem::remove(path);
  EXPECT_EQ(settings_.load_file(path), path + ": cannot open: No such file or directory");
  EXPECT_EQ(settings_.get_int("garage.truck_price"), 2500);
}

struct TextCase {
  const char* key;
  const char* text;
  std::optional<SettingValue> want;  // nothing: rejected, the value stays
};

TEST_F(SettingsTest, SetFromTextParsesAsTheKeysType) {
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
    if (c.want) want[c.key] = *c.want;
    EXPECT_EQ(snapshot(), want) << c.key << " = '" << c.text << "'";
  }
}

using SettingsDeathTest = SettingsTest;

TEST_F(SettingsDeathTest, MisuseInCodeStopsWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(settings_.get_int("garage.price"), "undeclared setting 'garage.price'");
  EXPECT_DEATH(settings_.get_string("garage.truck_price"),
               "setting 'garage.truck_price' is an integer, not a string");
  EXPECT_DEATH(settings_.get_float("ads.test_devices"),
               "setting 'ads.test_devices' is an array of strings, not a float");
  EXPECT_DEATH(Settings().get_bool("ads.enabled"), "undeclared setting 'ads.enabled'");
  EXPECT_DEATH(schema_.add("sim.latency", 1.0), "setting 'sim.latency' is declared twice");
  EXPECT_DEATH(schema_.add("menu", std::string()),
               "setting 'menu.privacy_url' is inside setting 'menu'");
  EXPECT_DEATH(schema_.add("title.font", std::string()),
               "setting 'title.font' is inside setting 'title'");
}

}  // namespace
}  // namespace engine

#include "game/lib/net/TaloSharedObject.hpp"

#include <gtest/gtest.h>

#include "runtime/store/Store.hpp"
#include "tests/support/TestApp.hpp"

namespace durar {
namespace {

using nlohmann::json;

class SharedObject : public rt::test::TestApp {};

TEST_F(SharedObject, CannotBeMade) {
  try {
    TaloSharedObject made;
    FAIL() << "the constructor must refuse";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "請使用類別靜態方法而不是new()~");
  }
}

TEST_F(SharedObject, SavesLoadsAndClearsOneArea) {
  EXPECT_FALSE(TaloSharedObject::localLoad("DURAR", "PromptInt").has_value()) << "never written: absent";
  TaloSharedObject::localSave("DURAR", "PromptInt", 2);
  TaloSharedObject::localSave("DURAR", "PromptInt", nullptr);  // null leaves the old value
  TaloSharedObject::localSave("Other", "PromptInt", 1);
  EXPECT_EQ(TaloSharedObject::localLoad("DURAR", "PromptInt"), json(2));
  EXPECT_EQ(TaloSharedObject::mySO, "DURAR");
  TaloSharedObject::clearSO("DURAR");
  EXPECT_FALSE(TaloSharedObject::localLoad("DURAR", "PromptInt").has_value());
  EXPECT_EQ(TaloSharedObject::localLoad("Other", "PromptInt"), json(1));
}

TEST_F(SharedObject, ValuesSurviveANewAppOnTheSameFolder) {
  TaloSharedObject::localSave("DURAR", "LevelPassAry", json::array({false, true}));
  auto folder = app->dataDir();
  app.reset();
  rt::Options again = options;
  again.dataDir = folder;
  app = std::make_unique<rt::App>(rt::App::Mode::Headless, again);
  EXPECT_EQ(TaloSharedObject::localLoad("DURAR", "LevelPassAry"), json::array({false, true}));
}

TEST_F(SharedObject, WrongShapesReadAsDefaultsOrPadded) {
  struct Case {
    const char* what;
    json stored;
    std::vector<bool> flags;
  };
  const Case cases[] = {
      {"absent", nullptr, {false, false, false, false}},
      {"exact", json::array({false, true, false, true}), {false, true, false, true}},
      {"short", json::array({true, true}), {true, true, false, false}},
      {"long", json::array({true, false, false, true, true, true}), {true, false, false, true}},
      {"not an array", json("yes"), {false, false, false, false}},
      {"an object", json({{"0", true}}), {false, false, false, false}},
      {"not booleans", json::array({1, "true", nullptr, true}), {false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->service<rt::Store>().clear("DURAR");
    if (!c.stored.is_null()) app->service<rt::Store>().save("DURAR", "Flags", c.stored);
    EXPECT_EQ(TaloSharedObject::loadFlags("DURAR", "Flags", 4), c.flags);
  }

  struct CountCase {
    const char* what;
    json stored;
    int expected;
  };
  const CountCase counts[] = {
      {"absent", nullptr, 3}, {"zero", 0, 0},         {"two", 2, 2},          {"negative", -1, 3},
      {"text", "2", 3},       {"fraction", 1.5, 3},   {"huge", 1e12, 3},      {"an array", json::array({2}), 3},
  };
  for (const CountCase& c : counts) {
    SCOPED_TRACE(c.what);
    app->service<rt::Store>().clear("DURAR");
    if (!c.stored.is_null()) app->service<rt::Store>().save("DURAR", "PromptInt", c.stored);
    EXPECT_EQ(TaloSharedObject::loadCount("DURAR", "PromptInt", 3), c.expected);
  }
}

}  // namespace
}  // namespace durar

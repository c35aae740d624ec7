// Records written as JSON with exactly their fields in order, and filled back in place.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "io_temp_dir.h"
#include "platform/io/json_record.h"

using namespace tl;

namespace {

// JSON holds the enumerator's number, from Atk as 0 to GK as 3, so changing the order would change
// the meaning of records already written.
enum class Position { Atk, Mid, Def, GK };

// Has a field of each kind the tests need: optional text, enum, bool, int and float. Several
// defaults are not zero, so a value that was reset can be told from one that was kept.
struct Player {
    std::optional<std::string> name;
    Position position = Position::Atk;
    bool owned = false;
    int slot = -1;
    int overall = 0;
    float speed = 1.5f;
    int not_saved = 7;  // a member without a field is neither written nor read

    // The order of this tuple is the order of the keys in the dumped text, and the strings are the
    // key names. It is static, so the layout belongs to the type and needs no object.
    static constexpr auto json_fields() {
        return std::tuple{field("name", &Player::name),   field("position", &Player::position),
                          field("owned", &Player::owned), field("slot", &Player::slot),
                          field("overall", &Player::overall), field("speed", &Player::speed)};
    }
};

// Its title is a plain string, where Player's name is an optional. A null in the text therefore
// has nothing to clear here and leaves the title alone, while it empties the name.
struct Progress {
    int wins = 0;
    std::string title = "Rookie";
    long long seconds = 0;
    static constexpr auto json_fields() {
        return std::tuple{field("wins", &Progress::wins), field("title", &Progress::title),
                          field("seconds", &Progress::seconds)};
    }
};

}  // namespace

TEST(JsonRecord, DumpsDeclaredFieldsInOrderWithTwoSpaceIndent) {
    Player p;
    // An unset optional is written as null, not left out, and the text has no newline after the
    // closing brace.
    EXPECT_EQ(dump_record(p),
              "{\n"
              "  \"name\": null,\n"
              "  \"position\": 0,\n"
              "  \"owned\": false,\n"
              "  \"slot\": -1,\n"
              "  \"overall\": 0,\n"
              "  \"speed\": 1.5\n"
              "}");
    p.name = "Ada \"Quick\" Ozturk";
    p.position = Position::GK;
    p.owned = true;
    // ordered_json keeps members in the order they were added, where the ordinary nlohmann::json
    // would sort them by key.
    const nlohmann::ordered_json j = to_json(p);
    EXPECT_EQ(j["name"], "Ada \"Quick\" Ozturk");
    EXPECT_EQ(j["position"], 3);
    EXPECT_EQ(j["owned"], true);
}

TEST(JsonRecord, RoundTripsThroughAFile) {
    TempDir dir;
    Player out;
    out.name = "Kerem";
    out.position = Position::Def;
    out.slot = 4;
    out.overall = 87;
    // 0.25 has an exact binary form, so writing it as text and reading it back cannot round it.
    out.speed = 0.25f;
    dump_record_file(out, dir / "Card10.json");
    Player in;
    load_record_file(in, dir / "Card10.json");
    // Player has no comparison of its own, so equal dumps show that the written fields agree. The
    // member without a field is not in the dump and gets its own check.
    EXPECT_EQ(dump_record(in), dump_record(out));
    EXPECT_EQ(in.not_saved, 7);
}

TEST(JsonRecord, LoadFillsInPlaceIgnoringUnknownAndKeepingMissingFields) {
    // The values set here differ from the defaults, so a load that started from a fresh record
    // would be noticed: overall would be 0, not 55.
    Player p;
    p.name = "Before";
    p.overall = 55;
    p.slot = 2;
    // A null clears the optional name, unlike a missing key, which would leave "Before" in place.
    load_record(p, R"({"slot": 9, "extra": {"nested": [1, 2]}, "owned": true, "name": null})", "Card0.json");
    EXPECT_EQ(p.slot, 9);
    EXPECT_TRUE(p.owned);
    EXPECT_FALSE(p.name.has_value());
    EXPECT_EQ(p.overall, 55);  // not in the text
    load_record(p, "{}", "Card0.json");
    EXPECT_EQ(p.slot, 9);
    // A float spelling of a whole number is a whole number.
    load_record(p, R"({"overall": 60.0, "speed": 2})", "Card0.json");
    EXPECT_EQ(p.overall, 60);
    EXPECT_EQ(p.speed, 2.0f);
}

TEST(JsonRecord, BadTextFailsWithTheSourceAndTheReason) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The messages are beginnings only, so the first two rows do not depend on the rest of the
    // parser's wording. 2.5 is refused for its fraction, and 3000000000 because an int ends at
    // 2147483647.
    const Case cases[] = {
        {"", "Card2.json: not valid JSON: parse error at line 1, column 1"},
        {"{\"slot\": 1,", "Card2.json: not valid JSON: parse error"},
        {"[1, 2]", "Card2.json: should hold a JSON object, not array"},
        {"3", "Card2.json: should hold a JSON object, not number"},
        {R"({"slot": "4"})", R"(Card2.json: member "slot" should be a whole number, not string "4")"},
        {R"({"slot": 2.5})", R"(Card2.json: member "slot" should be a whole number, not number 2.5)"},
        {R"({"slot": 3000000000})", R"(Card2.json: member "slot" is out of range: 3000000000)"},
        {R"({"slot": -3000000000})", R"(Card2.json: member "slot" is out of range: -3000000000)"},
        {R"({"owned": 1})", R"(Card2.json: member "owned" should be true or false, not number 1)"},
        {R"({"name": 5})", R"(Card2.json: member "name" should be a string or null, not number 5)"},
        {R"({"speed": "fast"})", R"(Card2.json: member "speed" should be a number, not string "fast")"},
        {R"({"position": null})", R"(Card2.json: member "position" should be a whole number, not null)"},
    };
    for (const Case& c : cases) {
        Player p;
        try {
            load_record(p, c.text, "Card2.json");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const JsonError& e) {
            // rfind with position 0 can match only at the very start, so a result of 0 means the
            // error begins with the expected message.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.text << " gave: " << e.what();
        }
    }
    // null is a text not set yet: the field keeps what it holds.
    Progress g;
    const std::string before = g.title;
    load_record(g, R"({"title": null})", "GameData.json");
    EXPECT_EQ(g.title, before);
    try {
        load_record(g, R"({"title": 5})", "GameData.json");
        ADD_FAILURE() << "no error for a number title";
    } catch (const JsonError& e) {
        // detail() is the reason alone, without the "GameData.json: " that what() puts in front.
        EXPECT_EQ(e.detail(), R"(member "title" should be a string or null, not number 5)");
    }
}

TEST(JsonRecord, FieldsBeforeAWrongTypeAreAlreadySet) {
    Player p;
    // Nothing is rolled back on an error, so the record is left half filled: the name is new and
    // the rest is as before. The row also shows that true is not accepted as the number 1.
    EXPECT_THROW(load_record(p, R"({"name": "Set", "slot": true, "overall": 40})", "Card5.json"), JsonError);
    EXPECT_EQ(p.name, "Set");
    EXPECT_EQ(p.slot, -1);
    EXPECT_EQ(p.overall, 0);  // after the failing field
}

TEST(JsonRecord, WideIntegersAndStrings) {
    Progress g;
    // This is 1099511627776, too large for 32 bits, so a path through int would lose it.
    g.seconds = 1LL << 40;
    g.title = "Şampiyon";
    Progress back;
    load_record(back, dump_record(g), "GameData.json");
    EXPECT_EQ(back.seconds, 1LL << 40);
    EXPECT_EQ(back.title, "Şampiyon");
}

/*
 * Registers two classes and a plain module on a fresh State, asks ListBindings for the resulting
 * tables and compares them with expected text. Find picks a table by its dotted path, and Shown
 * flattens a member into a single string for the comparison. No script runs here, so what matters
 * about the bound lambdas is their signatures: the listed argument and result types follow from
 * them.
 */
#include "script/binding_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace kv::script;

namespace {

struct Shelf {
    int size = 0;
};
struct Book {
    std::string title;
    int64_t id = 0;
};

/// Renders a member as the reference reads it, so that one expectation shows kind, types and docs together.
std::string Shown(const BoundMember& member) {
    // The name, each overload and the type bring their own trailing space while docs do not, which
    // is why an expected string without docs ends in a space.
    std::string out = member.name + " ";
    for (auto& overload : member.overloads) {
        out += "(";
        for (size_t i = 0; i < overload.arguments.size(); ++i) out += (i ? ", " : "") + overload.arguments[i];
        out += ")" + (overload.result.empty() ? "" : " -> " + overload.result) + " ";
    }
    if (!member.type.empty()) out += member.type + (member.readable ? " r" : "") + (member.writable ? "w" : "") + " ";
    for (auto& doc : member.docs) out += "| " + doc;
    return out;
}

// The result points into tables, so the vector must outlive it unchanged. An unknown path gives
// nullptr, hence the ASSERT_TRUE before each use.
const BoundTable* Find(const std::vector<BoundTable>& tables, const std::string& path) {
    for (auto& table : tables)
        if (table.path == path) return &table;
    return nullptr;
}

TEST(ListBindings, ListsEveryRegisteredMemberWithItsLuaTypesAndDocs) {
    State state;
    // The shelf mentions the book before the book is registered: the listing still names it.
    state.ModuleAt("ZuravodadO")
        .Class<Shelf>("Shelf")
        .Doc("Holds books.")
        .Constructor<>()
        .Doc("An empty shelf.")
        .Method("Put", [](Shelf&, std::shared_ptr<Book>) {})
        .Method("Put", [](Shelf&, std::shared_ptr<Book>, int) {})
        .Doc("Puts a book at a place; raises for a place beyond the end.")
        .Method("Find",
                [](const Shelf&, std::optional<std::string>) -> std::vector<std::shared_ptr<Book>> { return {}; })
        .Method("Each", [](Shelf&, std::function<void(int)>) {})
        .Field("size", &Shelf::size)
        .Property("full", [](const Shelf& s) { return s.size > 9; })
        .StaticProperty("count", [] { return 3.5; });
    state.ModuleAt("ZuravodadO").Class<Book>("Book").Field("id", &Book::id).Field("title", &Book::title);
    state.ModuleAt("Util")
        .Doc("Helpers of every kind.")
        .Function("Bytes", [](ByteString, Vector3, VarArgs) { return true; })
        .Doc("Whether the bytes fit.");

    auto tables = ListBindings(state);
    const BoundTable* shelf = Find(tables, "ZuravodadO.Shelf");
    ASSERT_TRUE(shelf);
    EXPECT_TRUE(shelf->isClass);
    EXPECT_FALSE(shelf->engineObject);
    EXPECT_EQ(shelf->doc, "Holds books.");
    std::vector<std::string> shown;
    for (auto& member : shelf->members) shown.push_back(Shown(member));
    // Members come sorted by name with capitals before small letters, not in order of
    // registration. The constructor is listed as New, and the two Put registrations share one
    // entry with two overloads.
    const std::vector<std::string> expected = {
        "Each (function) ",
        "Find (string?) -> {ZuravodadO.Book} ",
        "New () -> ZuravodadO.Shelf | An empty shelf.",
        "Put (ZuravodadO.Book) (ZuravodadO.Book, integer) | Puts a book at a place; raises for a place beyond the end.",
        "count number r ",
        "full boolean r ",
        "size integer rw ",
    };
    EXPECT_EQ(shown, expected);
    using Kind = BoundMember::Kind;
    const std::vector<Kind> kinds = {Kind::Method,         Kind::Method,   Kind::Function, Kind::Method,
                                     Kind::StaticProperty, Kind::Property, Kind::Property};
    // The EXPECT_EQ above does not stop the test, so both sizes bound the index in case the
    // listing has fewer members than expected.
    for (size_t i = 0; i < kinds.size() && i < shelf->members.size(); ++i)
        EXPECT_EQ(shelf->members[i].kind, kinds[i]) << shown[i];

    const BoundTable* book = Find(tables, "ZuravodadO.Book");
    ASSERT_TRUE(book);
    ASSERT_EQ(book->members.size(), 2u);
    // An int64_t field is listed as int64, whereas the int field of Shelf is listed as integer.
    EXPECT_EQ(Shown(book->members[0]), "id int64 rw ");

    const BoundTable* util = Find(tables, "Util");
    ASSERT_TRUE(util);
    EXPECT_FALSE(util->isClass);
    EXPECT_EQ(util->doc, "Helpers of every kind.");
    ASSERT_EQ(util->members.size(), 1u);
    EXPECT_EQ(Shown(util->members[0]), "Bytes (bytes, Vector3, ...) -> boolean | Whether the bytes fit.");
}

}  // namespace

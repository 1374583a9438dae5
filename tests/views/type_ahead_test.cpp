// Type-ahead without a screen: the typed text and the first listed name it finds.
#include <gtest/gtest.h>

#include <optional>

#include "framework/string_collection.h"
#include "views/type_ahead.h"

namespace views {
namespace {

TEST(TypeAhead, TheTypedTextGrowsShrinksAndLapsesASecondAfterTheLastKey) {
    TypedPrefix typed;
    typed.Type('a', 1000);
    typed.Type('c', 1500);
    EXPECT_EQ(typed.Text(2400), "ac");
    typed.Backspace(2400);
    EXPECT_EQ(typed.Text(2400), "a");
    EXPECT_EQ(typed.Text(3401), "") << "a second after the last key";
    typed.Type('b', 3401);
    EXPECT_EQ(typed.Text(3401), "b") << "a key after the lapse starts again";
    typed.Clear();
    EXPECT_EQ(typed.Text(3401), "");
}

TEST(TypeAhead, TheFirstListedNameWithThePrefixInAnyCase) {
    TStringCollection names;  // byte order: capitals before small letters
    for (const char* name : {"acer x", "Bola", "Acer", "Bolax", "ilex", "Ilex opaca", "Zelkova"}) names.Insert(name);
    ASSERT_EQ(names.At(0), "Acer");
    NamePrefixIndex index;
    index.Build(names);
    const struct {
        const char* prefix;
        std::optional<std::size_t> first;
    } cases[] = {
        // Listed: Acer, Bola, Bolax, Ilex opaca, Zelkova, acer x, ilex.
        {"a", 0}, {"ACER X", 5}, {"bolax", 2}, {"bola", 1}, {"ilex", 3},  // Ilex opaca before ilex
        {"z", 4}, {"q", std::nullopt}, {"Zelkovas", std::nullopt}, {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(index.First(c.prefix), c.first) << c.prefix;
    NamePrefixIndex empty;
    empty.Build(TStringCollection());
    EXPECT_EQ(empty.First("a"), std::nullopt);
}

}  // namespace
}  // namespace views

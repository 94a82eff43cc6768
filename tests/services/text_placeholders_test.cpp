// Filling the placeholders of display texts without handing them to printf.

#include "services/text_placeholders.h"

#include <gtest/gtest.h>

namespace {

TEST(TextPlaceholdersTest, FillsEachConversionWithTheNextTextAsItStands) {
    struct Case {
        const char* text;
        std::vector<std::string> values;
        const char* filled;
    };
    // Width, precision and length go with the conversion, so "%05.1f" with "7" gives "7". Missing
    // values become empty and spare ones are ignored. "%n", "%p" and a lone "%" stay and use up no
    // value. A filled-in "%s%n" is not scanned again.
    const Case cases[] = {
        {"Unlock this stage for %s?", {"500 GG"}, "Unlock this stage for 500 GG?"},
        {"%sのレベルが上がった！", {"梅原"}, "梅原のレベルが上がった！"},
        {"%i of %s", {"3", "gold"}, "3 of gold"},
        {"%05.1f%% done", {"7"}, "7% done"},
        {"%lld and %zu", {"1", "2"}, "1 and 2"},
        {"%s %s %s", {"a"}, "a  "},
        {"no placeholder", {"unused"}, "no placeholder"},
        {"%n %p %", {"x"}, "%n %p %"},
        {"100%", {}, "100%"},
        {"%s", {"%s%n"}, "%s%n"},
        {"", {"x"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fillPlaceholders(c.text, c.values), c.filled) << c.text;
    }
}

}  // namespace

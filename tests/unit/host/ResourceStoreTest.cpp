/*
 * Feeds resource text to the host's store and checks both what can be read back and how bad text
 * is reported. Strings are fetched by resource number and position after a successful load, while
 * a failed load gives a message that begins with the given file name and a line.
 */
#include <gtest/gtest.h>

#include "resources/ResourceStore.hpp"

TEST (ResourceStore, ReadsStringListsWithCommentsAndEscapes)
{
    host::ResourceStore store;
    std::string error;
    ASSERT_TRUE (store.LoadText ("/* c */ 'STR#' 130 \"Texts\" {\n/* [ 1] */ \"One %s\"\n \"Two \\\"quoted\\\"\"\n}\n", "t.grc", error)) << error;
    std::string text;
    ASSERT_TRUE (store.GetIndString (130, 1, text));
    EXPECT_EQ (text, "One %s");
    ASSERT_TRUE (store.GetIndString (130, 2, text));
    EXPECT_EQ (text, "Two \"quoted\"");
    // Positions count from 1, so in a list of two both 3 and 0 miss. A resource number that was
    // not defined misses as well.
    EXPECT_FALSE (store.GetIndString (130, 3, text));
    EXPECT_FALSE (store.GetIndString (130, 0, text));
    EXPECT_FALSE (store.GetIndString (131, 1, text));
}

TEST (ResourceStore, ErrorsNameFileAndLine)
{
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        {"'STR#' 1 \"a\" { \"x\" }\n'STR#' 1 \"b\" { }", "t.grc:2: resource 'STR#' 1 is defined twice"},
        {"\n\n'STR#' 1 \"a\" { \"x\" ", "t.grc:3: missing '}' at the end of resource 1"},
        {"STR# 1 {}", "t.grc:1: expected a resource type in single quotes"},
        {"'STR#' 5 \"a\" { \"open\n\" }", "t.grc:1: line break inside a quoted text"},
    };
    for (const Case& c : cases) {
        // A new store for each case, as the first two both define 'STR#' 1 and would otherwise
        // clash with each other.
        host::ResourceStore store;
        std::string error;
        EXPECT_FALSE (store.LoadText (c.text, "t.grc", error)) << c.text;
        EXPECT_EQ (error, c.expected);
    }
}

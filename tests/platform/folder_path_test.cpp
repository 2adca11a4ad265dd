/*
 * Checks with a table of paths that AddBackslash and RemoveBackslash add or drop one closing
 * slash.
 */
#include "platform/folder_path.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(TrailingSlash, AddAndRemove) {
    struct Case {
        const char* in;
        const char* added;
        const char* removed;
    };
    // Adding does nothing when a slash is there already, and removing takes a single one:
    // "/home//" becomes "/home/".
    const Case cases[] = {
        {"", "", ""},
        {"/", "/", "/"},  // the root folder stays a folder
        {"/home", "/home/", "/home"},
        {"/home/", "/home/", "/home"},
        {"/home//", "/home//", "/home/"},
        {"name", "name/", "name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(AddBackslash(c.in), c.added);
        EXPECT_EQ(RemoveBackslash(c.in), c.removed);
    }
}

}  // namespace
}  // namespace tf

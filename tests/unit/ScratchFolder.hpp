// A fixture that gives each case a folder of its own under /tmp, removed after the case,
// for tests that write files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp () override
    {
        char pattern[] = "/tmp/ardeno-scratch-XXXXXX";
        ASSERT_NE (::mkdtemp (pattern), nullptr);
        root = pattern;
    }
    void TearDown () override { std::filesystem::remove_all (root); }

    static std::string Read (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf ();
        return text.str ();
    }

    std::string root;
};

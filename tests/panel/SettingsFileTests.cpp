// The settings file, in a temporary home folder of the test's own.
#include <panel/PanelLayout.h>
#include <panel/PanelState.h>
#include <panel/SettingsFile.h>

#include "SettingsHome.h"
#include "Utf16Bytes.h"
#include "VelmoraPanel.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
    // The test support's home, with its configuration folder apart from
    // "<home>/.config", so that a test tells which of the two the file went to.
    struct TemporaryHome : SettingsHome
    {
        // getConfigFolder returns the folder made from this name. When XDG_CONFIG_HOME is
        // unusable, the file goes under dotConfig instead, as a later test checks.
        TemporaryHome() : SettingsHome ("xdg-config") {}

        juce::File config() const    { return getConfigFolder(); }
        juce::File dotConfig() const { return getHome().getChildFile (".config"); }
        // settingsFile with an empty product name gives the file directly in the maker folder, so
        // its parent is that folder; product and file sit below it.
        juce::File maker() const     { return settingsFile ({}).getParentDirectory(); }
        juce::File product() const   { return maker().getChildFile ("Velmora"); }
        juce::File file() const      { return settingsFile ("Velmora"); }
    };

    struct Instance
    {
        // Member order matters: layout is built first, state sizes itself from it, and settings
        // gets pointers to both.
        Instance (const PanelTable& table = velmoraPanelTable()) : layout (table), settings (&state, &layout) {}
        PanelLayout layout;
        // Relies on layout being declared above it, because members are initialised in declaration
        // order.
        PanelState state { layout.getKnobCount(), layout.getSwitchCount() };
        SettingsFile settings;
    };

    // Compares raw bytes rather than decoded text, so byte-order marks and NULs in the file are
    // checked exactly.
    std::string bytesOf (const juce::File& f)
    {
        juce::MemoryBlock data;
        f.loadFileAsData (data);
        return std::string (static_cast<const char*> (data.getData()), data.getSize());
    }

    // A UTF-16 file whose 4096th byte ends the first half of a surrogate pair.
    std::string pairCutAtTheCap()
    {
        // The 2-byte mark from utf16le plus 2046 units of 2 bytes each gives 4094 bytes.
        auto text = utf16le (u"0.5" + std::u16string (2043, u'x'));
        // substr (2) drops the second mark, so only the pair's 4 bytes are added. The high half
        // lands on bytes 4095 and 4096, and the low half falls past the cap.
        text += utf16le (u"\U0001F600").substr (2);
        return text;
    }

    // Formats the scale through floatToText and returns write's status, which is 1 in the cases
    // that succeed below.
    int writeScale (SettingsFile& settings, float scale)
    {
        std::ostringstream text;
        text << SettingsFile::floatToText (scale);
        return settings.write (text);
    }

    // True when this user can write to a file whose permissions say read-only
    // (root can): then a blocked path is not "read-only" and creating the folder
    // over the file fails instead.
    bool writesReadOnlyFiles (const juce::File& f)
    {
        // access checks the permissions of the real user, so root sees a read-only file as
        // writable.
        return ::access (f.getFullPathName().toRawUTF8(), W_OK) == 0;
    }

    struct ReadCase
    {
        const char* name;
        std::string text;
        // 0.75 here means read rejected the text and the scale that was there stays.
        float scaleAfter;   // the instance starts at 0.75
    };

    // Lets gtest print a case by its name instead of dumping the bytes of its text.
    void PrintTo (const ReadCase& c, std::ostream* os) { *os << c.name; }

    // A number at the start of the text is applied only if it is positive and finite. Text after
    // it is ignored. Zero, negatives, infinities, NaN, subnormals, values out of float range and
    // anything unparsable leave 0.75. 3 is accepted but 1e30 is not, so the check also has an
    // upper bound.
    const ReadCase readCases[] = {
        { "Zero", "0", 0.75f },
        { "Quarter", "0.25", 0.25f },
        { "One", "1", 1.0f },
        { "Three", "3", 3.0f },
        { "PointThree", "0.3", 0.3f },
        { "TextAfterTheNumber", "0.5xyz", 0.5f },
        { "BlanksAndLineEnd", "  0.5\n", 0.5f },
        { "PlusSign", "+0.5", 0.5f },
        { "Exponent", "2.5e-1", 0.25f },
        { "Hexadecimal", "0x1p-1", 0.5f },
        { "Letters", "abc", 0.75f },
        { "Empty", "", 0.75f },
        { "Negative", "-0.5", 0.75f },
        { "NegativeZero", "-0", 0.75f },
        { "Infinity", "inf", 0.75f },
        { "NotANumber", "nan", 0.75f },
        { "TooLargeToDraw", "1e30", 0.75f },
        { "OutOfFloatRange", "1e40", 0.75f },
        { "BelowTheNormalFloats", "1e-39", 0.75f },
        { "UnderflowsToZero", "1e-50", 0.75f },
        { "OnlyASign", "-", 0.75f },
        { "CommaDecimal", "0,5", 0.75f },   // strtof in the C locale reads "0"

        // What editors save: byte-order marks, UTF-16, other code pages.
        { "Utf8Mark", "\xEF\xBB\xBF" "0.5", 0.5f },
        { "Utf8MarkQuarter", "\xEF\xBB\xBF" "0.25", 0.25f },
        { "Utf8MarkOnly", "\xEF\xBB\xBF", 0.75f },
        { "Utf8MarkTwice", "\xEF\xBB\xBF\xEF\xBB\xBF" "0.5", 0.75f },   // the second is a character
        { "Utf16LittleEndian", utf16le (u"0.5"), 0.5f },
        { "Utf16BigEndian", utf16be (u"0.25"), 0.25f },
        { "Utf16WithLineEnd", utf16le (u"0.5\r\n"), 0.5f },
        { "Utf16BlanksFirst", utf16be (u" \t0.25"), 0.25f },
        { "Utf16MarkOnly", "\xFF\xFE", 0.75f },
        { "Utf16OddLength", utf16le (u"0.2") + "5", 0.2f },   // half a unit is not read
        { "Utf16WithoutMark", std::string ("0\0.\0" "5\0", 6), 0.75f },   // text up to the NUL: "0"
        { "Utf16NulEndsTheText", utf16le (u"0.5") + std::string ("\0\0" "5\0", 4), 0.5f },
        { "Utf16LoneSurrogateAfter", utf16le (u"0.5\xD800"), 0.5f },
        { "Utf16LoneSurrogateFirst", utf16le (u"\xDC00" "0.5"), 0.75f },
        { "Windows1252TextAfter", "0.5\x80\xE9", 0.5f },

        // Only the first 4096 bytes are read.
        { "LongTextAfterTheNumber", "0.25" + std::string (5000, ' '), 0.25f },
        { "LongUtf16TextAfterTheNumber", utf16le (u"0.5" + std::u16string (3000, u'x')), 0.5f },
        { "Utf16PairCutAtTheCap", pairCutAtTheCap(), 0.5f },
        { "Utf8SequenceCutAtTheCap", "0.5" + std::string (4092, 'x') + "\xC3\xA9", 0.5f },
        { "NumberBeyondTheCap", std::string (4096, ' ') + "0.5", 0.75f },
    };

    // The class is empty and only names the suite that readCases is run through.
    class SettingsRead : public ::testing::TestWithParam<ReadCase> {};
}

TEST_P (SettingsRead, AppliesOnlyUsableNumbersAboveZero)
{
    const auto& c = GetParam();
    TemporaryHome home;
    // juce's createDirectory also creates the missing parents, so the maker folder exists before
    // the file is written.
    ASSERT_TRUE (home.product().createDirectory());
    ASSERT_TRUE (home.file().replaceWithData (c.text.data(), c.text.size()));

    Instance instance;
    // A starting scale is seeded and the flag it raised is consumed, so the later flag check sees
    // only what read did.
    instance.state.setScale (0.75f);
    instance.state.consumeSizeChanged();

    // read returns 1 even when the text is rejected, so an unusable number is not an error status.
    EXPECT_EQ (instance.settings.read(), 1);
    EXPECT_EQ (instance.state.getScale(), c.scaleAfter);
    // The size flag is expected exactly in the cases whose expected scale differs from 0.75.
    EXPECT_EQ (instance.state.consumeSizeChanged(), c.scaleAfter != 0.75f);
    EXPECT_FALSE (instance.state.isSettingsBusy());
    EXPECT_EQ (bytesOf (home.file()), c.text);   // reading never changes the file
}

// Each instance is named after its case, so a failure shows which text caused it.
INSTANTIATE_TEST_SUITE_P (SettingsFile, SettingsRead, ::testing::ValuesIn (readCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (SettingsFile, NoFileCreatesTheFoldersAndKeepsTheScale)
{
    TemporaryHome home;
    Instance instance;
    // With no file, read still succeeds, creates the product folder for a later write and writes
    // no file.
    EXPECT_EQ (instance.settings.read(), 1);
    EXPECT_TRUE (home.product().isDirectory());
    EXPECT_FALSE (home.file().exists());
    EXPECT_EQ (instance.state.getScale(), 0.0f);
    EXPECT_FALSE (instance.state.consumeSizeChanged());
    EXPECT_FALSE (instance.state.isSettingsBusy());
}

TEST (SettingsFile, MissingConfigFolderIsCreatedWithItsParents)
{
    TemporaryHome home;
    // Deleting the configuration folder shows that read recreates it and its parents rather than
    // falling back to .config.
    home.config().deleteRecursively();
    Instance instance;
    EXPECT_EQ (instance.settings.read(), 1);
    EXPECT_TRUE (home.product().isDirectory());
    EXPECT_FALSE (home.dotConfig().exists());
}

TEST (SettingsFile, WithoutXdgConfigHomeTheFileIsUnderDotConfig)
{
    TemporaryHome home;
    // An empty value and a relative path are both treated as unusable, so the file goes under
    // <home>/.config.
    for (const char* unusable : { "", "relative/config" })
    {
        ::setenv ("XDG_CONFIG_HOME", unusable, 1);
        Instance instance;
        EXPECT_EQ (writeScale (instance.settings, 0.5f), 1);
        // write creates the maker and product folders under .config as well.
        EXPECT_EQ (bytesOf (home.dotConfig().getChildFile ("Quorvel/Velmora/Settings.txt")), "0.5") << unusable;
        EXPECT_FALSE (home.config().getChildFile ("Quorvel").exists());
    }
}

TEST (SettingsFile, AFolderNamedLikeTheFileIsIgnored)
{
    TemporaryHome home;
    // A folder takes the file's path. read treats it as no file, and write returns 1 without
    // replacing it.
    ASSERT_TRUE (home.file().createDirectory());
    Instance instance;
    EXPECT_EQ (instance.settings.read(), 1);
    EXPECT_EQ (instance.state.getScale(), 0.0f);
    EXPECT_EQ (writeScale (instance.settings, 0.5f), 1);
    EXPECT_TRUE (home.file().isDirectory());
    EXPECT_FALSE (instance.state.isSettingsBusy());
}

TEST (SettingsFile, WritesTheNumberAloneWithoutALineEnd)
{
    TemporaryHome home;
    Instance instance;

    // Each scale is written as the shortest text that reads back the same: 1 and 0 have no decimal
    // point, and no trailing zeros are written.
    const std::pair<float, const char*> cases[] = { { 0.25f, "0.25" }, { 1.0f, "1" }, { 0.0f, "0" }, { 0.5f, "0.5" }, { 0.75f, "0.75" } };
    for (const auto& [scale, bytes] : cases)
    {
        EXPECT_EQ (SettingsFile::floatToText (scale), bytes);
        EXPECT_EQ (writeScale (instance.settings, scale), 1);
        EXPECT_EQ (bytesOf (home.file()), bytes);   // a longer earlier text is gone
        EXPECT_FALSE (instance.state.isSettingsBusy());
    }

    // What one instance wrote, a new one opens with.
    writeScale (instance.settings, 0.25f);
    // A separate layout, state and settings reads the file the first instance wrote.
    Instance next;
    next.settings.read();
    EXPECT_EQ (next.state.getScale(), 0.25f);
}

TEST (SettingsFile, EmptyProductNameKeepsTheFileInTheMakerFolder)
{
    TemporaryHome home;
    const KnobRow knobs[] = { { "Gain", 10, 10, 40, 40, 10, false } };
    // With an empty product name, Settings.txt goes straight into the maker folder.
    const PanelTable sharedName { "", 400, 100, knobs, 1, nullptr, 0, nullptr, 0 };

    Instance writer (sharedName);
    EXPECT_EQ (writeScale (writer.settings, 0.5f), 1);
    EXPECT_EQ (bytesOf (home.maker().getChildFile ("Settings.txt")), "0.5");
    // Having no subfolders shows that no empty-named product folder was made.
    EXPECT_EQ (home.maker().getNumberOfChildFiles (juce::File::findDirectories), 0);

    Instance reader (sharedName);
    EXPECT_EQ (reader.settings.read(), 1);
    EXPECT_EQ (reader.state.getScale(), 0.5f);
}

TEST (SettingsFile, AReadOnlyFileWhereAFolderBelongs)
{
    struct Case { const char* where; int readStatus, writeStatus, readFailed, writeFailed; };
    // Where the maker folder belongs, a plain user gets -1 from both read and write; a user who
    // can write the file gets -3 and -4. Where the product folder belongs, the codes are -2 and
    // -2, or -4 and -5.
    const Case cases[] = { { "maker", -1, -1, -3, -4 }, { "product", -2, -2, -4, -5 } };

    for (const auto& c : cases)
    {
        TemporaryHome home;
        const bool maker = std::string (c.where) == "maker";
        const auto blocked = maker ? home.maker() : home.product();
        // The blocked path's parent is created so a plain file can sit where a folder is expected.
        ASSERT_TRUE (blocked.getParentDirectory().createDirectory());
        ASSERT_TRUE (blocked.replaceWithText ("x"));
        ASSERT_TRUE (blocked.setReadOnly (true));

        // This is decided before the instance runs, because the expected codes depend on whether
        // this user can write the file anyway.
        const bool rootLike = writesReadOnlyFiles (blocked);
        Instance instance;
        // Setting the scale before read lets the later check show that neither failing call
        // changed it.
        instance.state.setScale (0.25f);

        EXPECT_EQ (instance.settings.read(), rootLike ? c.readFailed : c.readStatus) << c.where;
        EXPECT_FALSE (instance.state.isSettingsBusy());
        EXPECT_EQ (writeScale (instance.settings, 0.25f), rootLike ? c.writeFailed : c.writeStatus) << c.where;
        EXPECT_FALSE (instance.state.isSettingsBusy());
        EXPECT_EQ (instance.state.getScale(), 0.25f);
        // The blocking file keeps its place and its one byte, so nothing replaced it with a
        // folder.
        EXPECT_TRUE (blocked.existsAsFile());
        EXPECT_EQ (bytesOf (blocked), "x");
    }
}

TEST (SettingsFile, AFolderThatCannotBeMadeUnderAFolderTheUserMayNotWrite)
{
    struct Case { const char* name; bool configExists, makerExists; int readStatus, writeStatus; };
    // When the folders are missing from the configuration folder down, read gives -3 and write
    // gives -4. When only the product folder is missing under an existing maker folder, they give
    // -4 and -5.
    const Case cases[] = {
        { "maker folder under a read-only config folder", true, false, -3, -4 },
        { "product folder under a read-only maker folder", true, true, -4, -5 },
        { "config and maker folders under a read-only home", false, false, -3, -4 },
    };

    for (const auto& c : cases)
    {
        TemporaryHome home;
        if (! c.configExists)
            ASSERT_TRUE (home.config().deleteRecursively());
        if (c.makerExists)
            ASSERT_TRUE (home.maker().createDirectory());

        // The folder made read-only is the deepest one that exists: the maker folder, else the
        // configuration folder, else its parent.
        const auto locked = c.makerExists ? home.maker() : c.configExists ? home.config()
                                                                           : home.config().getParentDirectory();
        ASSERT_TRUE (locked.setReadOnly (true));

        // The case is skipped rather than expected to fail, because such a user would succeed in
        // making the folders.
        if (writesReadOnlyFiles (locked))
            GTEST_SKIP() << "this user writes into read-only folders; the run as an unprivileged user covers it";

        Instance instance;
        instance.state.setScale (0.25f);
        instance.state.consumeSizeChanged();

        EXPECT_EQ (instance.settings.read(), c.readStatus) << c.name;
        EXPECT_FALSE (instance.state.isSettingsBusy());
        EXPECT_EQ (writeScale (instance.settings, 0.5f), c.writeStatus) << c.name;
        EXPECT_FALSE (instance.state.isSettingsBusy());
        EXPECT_EQ (instance.state.getScale(), 0.25f);
        // The failed read and write raise no size change.
        EXPECT_FALSE (instance.state.consumeSizeChanged());
        EXPECT_FALSE (home.product().exists()) << c.name;
    }
}

TEST (SettingsFile, AReadOnlySettingsFileIsLeftAsItIs)
{
    TemporaryHome home;
    ASSERT_TRUE (home.product().createDirectory());
    ASSERT_TRUE (home.file().replaceWithText ("0.5"));
    ASSERT_TRUE (home.file().setReadOnly (true));
    // Skipped when the user can write the file anyway, because then the write would replace its
    // text.
    if (writesReadOnlyFiles (home.file()))
        GTEST_SKIP() << "this user writes read-only files";

    Instance instance;
    EXPECT_EQ (writeScale (instance.settings, 1.0f), 1);   // not reported
    // The old text remains even though write returned 1.
    EXPECT_EQ (bytesOf (home.file()), "0.5");
    EXPECT_FALSE (instance.state.isSettingsBusy());
}

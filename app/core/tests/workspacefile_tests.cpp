// The workspace file (".dpf"): the bytes written, a byte-equal round trip,
// and damaged files (read in part, or refused with a reason and untouched).
#include "coretest.h"
#include "workspacefile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using coretest::ReadBytes;
using coretest::WriteBytes;

namespace {

// Builds a folder node with an empty path, encoding 4 and folder flag 1. kGolden expects exactly
// these values on every folder. The children are moved in, so a nested tree is built in one
// expression.
WorkspaceNode Folder(const char* label, std::vector<WorkspaceNode> children = {})
{
    WorkspaceNode node;
    node.strLabel = label;
    node.nEncoding = 4;
    node.nFolder = 1;
    node.children = std::move(children);
    return node;
}

// Builds an entry node with folder flag 0. Encoding and type default to 0, as on index.html in
// kGolden; logo.png passes 4 and 1 to check that non-zero values are written.
WorkspaceNode Entry(const char* label, const char* path, int nEncoding = 0, int nType = 0)
{
    WorkspaceNode node;
    node.strLabel = label;
    node.strPath = path;
    node.nEncoding = nEncoding;
    node.nType = nType;
    node.nFolder = 0;
    return node;
}

// The nodes as one line: Label(child,...) for folders, label=path:enc:type
// for entries.
std::string Shape(const std::vector<WorkspaceNode>& nodes)
{
    std::string out;
    for (const WorkspaceNode& n : nodes) {
        if (!out.empty())
            out += ",";
        // Recurses into the children, so a childless folder shows as "Label()" and RootFolder
        // cases read "P(...)". For GoldenNodes the result starts "Project
        // [web](index.html=C:\site\index.html:0:0,Pictures(logo.png=C:\site\logo.png:4:1),Empty(),".
        if (n.nFolder)
            out += std::string(n.strLabel) + "(" + Shape(n.children) + ")";
        else
            out += std::string(n.strLabel) + "=" + std::string(n.strPath) + ":" + std::to_string(n.nEncoding) + ":" +
                   std::to_string(n.nType);
    }
    return out;
}

// The exact bytes expected: CRLF line ends, four spaces per level, attributes always in the order
// label, pathname, encoding, type, folder, and a node without children self-closed even when it is
// a folder ("Empty"). "&", "<", ">" and a double quote appear as entities.
const char kGolden[] =
    "<ROOT>\r\n"
    "    <NODE label=\"Project [web]\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">\r\n"
    "        <NODE label=\"index.html\" pathname=\"C:\\site\\index.html\" encoding=\"0\" type=\"0\" folder=\"0\" />\r\n"
    "        <NODE label=\"Pictures\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">\r\n"
    "            <NODE label=\"logo.png\" pathname=\"C:\\site\\logo.png\" encoding=\"4\" type=\"1\" folder=\"0\" />\r\n"
    "        </NODE>\r\n"
    "        <NODE label=\"Empty\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\" />\r\n"
    // A value holding a double quote is put between single quotes.
    "        <NODE label='a &amp; &lt;b&gt; &quot;c&quot;.txt' pathname='C:\\a &amp; &lt;b&gt; &quot;c&quot;.txt' encoding=\"3\" type=\"0\" folder=\"0\" />\r\n"
    "    </NODE>\r\n"
    "</ROOT>\r\n";

// The tree that kGolden encodes, built anew on each call so a test may change its copy.
std::vector<WorkspaceNode> GoldenNodes()
{
    return {Folder("Project [web]", {Entry("index.html", "C:\\site\\index.html"),
                                     Folder("Pictures", {Entry("logo.png", "C:\\site\\logo.png", 4, 1)}),
                                     Folder("Empty"),
                                     Entry("a & <b> \"c\".txt", "C:\\a & <b> \"c\".txt", 3)})};
}

} // namespace

TEST(WorkspaceFile, IsWrittenAsTinyXmlPrintsItWithoutADeclaration)
{
    // The formatted text and the written file must both equal kGolden, so writing adds nothing
    // such as a byte-order mark or a declaration.
    EXPECT_EQ(FormatWorkspace(GoldenNodes()), kGolden);
    qmtest::TempDir temp;
    std::string path = temp.Path("web.dpf");
    ASSERT_TRUE(WriteWorkspaceFile(path.c_str(), GoldenNodes()));
    EXPECT_EQ(ReadBytes(path), kGolden);
}

// Paths are the program's UTF-8; Windows-1252 letters come back as they
// went.
TEST(WorkspaceFile, SaveLoadSaveIsByteEqualWithWindows1252Letters)
{
    qmtest::TempDir temp;
    std::vector<WorkspaceNode> nodes = GoldenNodes();
    // Adds an entry whose label and path hold UTF-8 letters of two and three bytes, so the round
    // trip covers multibyte names beside the entities of the golden tree.
    nodes[0].children.push_back(
        Entry("caf\xC3\xA9 \xC2\xBD \xE2\x82\xAC.txt", "C:\\Fran\xC3\xA7ois\\caf\xC3\xA9 \xC2\xBD \xE2\x82\xAC.txt", 3));
    std::string first = temp.Path("first.dpf"), second = temp.Path("second.dpf");
    ASSERT_TRUE(WriteWorkspaceFile(first.c_str(), nodes));
    std::vector<WorkspaceNode> read;
    CString error;
    ASSERT_TRUE(ReadWorkspaceFile(first.c_str(), read, error)) << error.GetString();
    // Comparing shapes checks labels, paths, encodings, types and nesting after one read.
    EXPECT_EQ(Shape(read), Shape(nodes));
    ASSERT_TRUE(WriteWorkspaceFile(second.c_str(), read));
    // The second file, written from what was read, must match the first byte for byte.
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));
}

TEST(WorkspaceFile, AFailedWriteLeavesTheOldFileWhole)
{
    qmtest::TempDir temp;
    std::string path = temp.Path("kept.dpf");
    // Makes the existing file read-only so that replacing it fails.
    WriteBytes(path, "old bytes");
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    // The attribute is set back before the check below, so later steps meet an ordinary file.
    EXPECT_FALSE(WriteWorkspaceFile(path.c_str(), GoldenNodes()));
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The refused write left the old contents whole.
    EXPECT_EQ(ReadBytes(path), "old bytes");
    // A missing folder and an empty path are refused as well.
    EXPECT_FALSE(WriteWorkspaceFile(temp.Path("no such folder\\x.dpf").c_str(), GoldenNodes()));
    EXPECT_FALSE(WriteWorkspaceFile("", GoldenNodes()));
}

namespace {

std::string Node(const std::string& attributes, const std::string& inner = std::string())
{
    // Node("") gives "<NODE  />", a node with no attributes. An empty inner gives a self-closing
    // tag.
    return inner.empty() ? "<NODE " + attributes + " />" : "<NODE " + attributes + ">" + inner + "</NODE>";
}

std::string FileNode(const std::string& path, const std::string& more = "encoding=\"0\" type=\"0\"")
{
    // The path goes in unescaped, so cases can put raw code-page bytes or entities in it. "more"
    // replaces the default encoding and type attributes, and the label is always "f".
    return Node("label=\"f\" pathname=\"" + path + "\" " + more + " folder=\"0\"");
}

std::string RootFolder(const std::string& inner)
{
    // Wraps the inner nodes in folder "P" under ROOT, which is why the expected shapes begin "P(".
    return "<ROOT>" + Node("label=\"P\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\"", inner) + "</ROOT>";
}

// Nests depth folders, each labelled "d" and with no other attributes but the folder flag. For
// example, Nested(2) is "<ROOT>", two opening tags, two "</NODE>", then "</ROOT>".
std::string Nested(int depth)
{
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<NODE label=\"d\" folder=\"1\">";
        close += "</NODE>";
    }
    return "<ROOT>" + open + close + "</ROOT>";
}

} // namespace

// A workspace whose names are in the system's code page (saved by Notepad
// as "ANSI", written by hand or by an editor that kept names so) lists its
// entries by their letters, so they open; a file of ours holding names of
// both kinds reads each as written. Saved again, every name is UTF-8.
TEST(WorkspaceFile, NamesInTheSystemCodePageAreReadAsTheirLetters)
{
    // The expected shapes pair each single byte of cafeAnsi with the UTF-8 sequence at the same
    // place in cafeUtf8.
    const std::string cafeAnsi = "caf\xE9 \x80", cafeUtf8 = "caf\xC3\xA9 \xE2\x82\xAC";
    struct Case {
        const char* name;
        std::string bytes;
        std::string shape;
    } cases[] = {
        {"all in the code page",
         "<ROOT><NODE label=\"Project [" + cafeAnsi + "]\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">"
         "<NODE label=\"Fran\xE7ois\" folder=\"1\"><NODE label=\"" + cafeAnsi + ".txt\" pathname=\"C:\\" + cafeAnsi +
             ".txt\" encoding=\"0\" type=\"0\" folder=\"0\" /></NODE></NODE></ROOT>",
         "Project [" + cafeUtf8 + "](Fran\xC3\xA7ois(" + cafeUtf8 + ".txt=C:\\" + cafeUtf8 + ".txt:0:0))"},
        {"with a declaration of its code page",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + RootFolder(FileNode("C:\\" + cafeAnsi + ".txt")),
         "P(f=C:\\" + cafeUtf8 + ".txt:0:0)"},
        {"names of both kinds", RootFolder(FileNode("C:\\" + cafeAnsi + ".txt") + FileNode("C:\\" + cafeUtf8 + ".h")),
         "P(f=C:\\" + cafeUtf8 + ".txt:0:0,f=C:\\" + cafeUtf8 + ".h:0:0)"},
        {"a letter written as a number", RootFolder(FileNode("C:\\caf&#233;.txt")), "P(f=C:\\caf\xC3\xA9.txt:0:0)"},
        // A file that says it is UTF-8 and is not: a code-page letter read
        // as the start of a longer one took the quote after it, and the
        // values after it ran together.
        {"declared UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" +
             RootFolder(Node("label=\"Caf\xE9\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\"",
                             FileNode("C:\\" + cafeAnsi) + FileNode("C:\\" + cafeUtf8 + ".h"))),
         "P(Caf\xC3\xA9(f=C:\\" + cafeUtf8 + ":0:0,f=C:\\" + cafeUtf8 + ".h:0:0))"},
        {"with a UTF-8 mark", "\xEF\xBB\xBF" + RootFolder(FileNode("C:\\" + cafeAnsi) + FileNode("C:\\x\xE9")),
         "P(f=C:\\" + cafeUtf8 + ":0:0,f=C:\\x\xC3\xA9:0:0)"},
        {"a mark and a declaration", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>" +
                                         RootFolder(FileNode("C:\\" + cafeAnsi + ".txt")),
         "P(f=C:\\" + cafeUtf8 + ".txt:0:0)"},
    };
    qmtest::TempDir temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file.
        std::string path = temp.Path("ansi.dpf");
        WriteBytes(path, c.bytes);
        std::vector<WorkspaceNode> nodes;
        CString error;
        ASSERT_TRUE(ReadWorkspaceFile(path.c_str(), nodes, error)) << error.GetString();
        EXPECT_EQ(Shape(nodes), c.shape);
        // Reading must not rewrite a file, even one whose names were converted.
        EXPECT_EQ(ReadBytes(path), c.bytes) << "the file is left alone";
        std::string saved = temp.Path("saved.dpf");
        // Saving and reading again must give the same shape, so the conversion is stable.
        ASSERT_TRUE(WriteWorkspaceFile(saved.c_str(), nodes));
        std::vector<WorkspaceNode> again;
        ASSERT_TRUE(ReadWorkspaceFile(saved.c_str(), again, error)) << error.GetString();
        EXPECT_EQ(Shape(again), c.shape);
        // cafeUtf8 holds no byte 0xE9, so finding it would mean a code-page letter was written as
        // it was read.
        EXPECT_EQ(ReadBytes(saved).find("\xE9"), std::string::npos) << "no code-page byte is written";
    }
}

// Damaged and unusual files: each is read from disk, never changed, and
// either gives the readable part or is refused with a reason.
TEST(WorkspaceFile, DamagedFilesAreReadInPartOrRefusedAndNeverChanged)
{
    // A 300-byte label is expected back as its first 99 bytes.
    const std::string label300(300, 'L');
    // Paths of one byte over the bound and at it.
    const std::string pathOver = "C:\\" + std::string(WORKSPACE_PATH_MAX - 6, 'p') + ".txt";
    // pathOver is 3 + (WORKSPACE_PATH_MAX - 6) + 4 = WORKSPACE_PATH_MAX + 1 bytes, and pathAt one
    // byte less.
    const std::string pathAt = "C:\\" + std::string(WORKSPACE_PATH_MAX - 7, 'q') + ".txt";
    // 108 characters that the system opens, 270 bytes in UTF-8.
    std::string pathJapanese = "Z:\\tmp";
    // 16 folders, each of 1 backslash and 5 three-byte letters, give 96 characters and 256 bytes.
    // Add "Z:\tmp" (6 and 6) and the final "\", one letter and ".txt" (6 characters, 8 bytes) to
    // reach 108 and 270.
    for (int i = 0; i < 16; ++i)
        pathJapanese += "\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D"; // a folder of five letters
    pathJapanese += "\\\xE3\x81\x82.txt";
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        // On refusal, shape is a piece that the reason must contain; an empty piece matches any
        // reason.
        std::string shape; // the nodes read, or a piece of the reason
    } cases[] = {
        {"empty", "", false, "empty"},
        {"not XML", "this is no workspace", false, ""},
        {"truncated in a NODE", "<ROOT><NODE label=\"P\" pathname=\"\" enc", false, ""},
        {"declaration first", "<?xml version=\"1.0\"?>\r\n" + RootFolder(FileNode("C:\\a.txt")), true, "P(f=C:\\a.txt:0:0)"},
        {"comment first", "<!-- mine -->" + RootFolder(FileNode("C:\\a.txt")), true, "P(f=C:\\a.txt:0:0)"},
        {"first element not ROOT", "<PROJECT>" + Node("label=\"P\" folder=\"1\"") + "</PROJECT>", false, "ROOT"},
        {"ROOT without NODE", "<ROOT></ROOT>", true, ""},
        {"NODE without attributes", RootFolder(Node("")), true, "P()"},
        {"folder NODE without a label", RootFolder(Node("folder=\"1\"", FileNode("C:\\lost.txt"))), true, "P()"},
        {"entry without a label takes the file name", RootFolder(Node("pathname=\"C:\\x\\n.txt\" folder=\"0\"")), true,
         "P(n.txt=C:\\x\\n.txt:0:0)"},
        {"bad, negative and huge numbers",
         RootFolder(FileNode("C:\\1", "encoding=\"x7\" type=\"1\"") + FileNode("C:\\2", "encoding=\"-1\" type=\"-1\"") +
                    FileNode("C:\\3", "encoding=\"99999999999\" type=\"4294967297\"") +
                    FileNode("C:\\4", "encoding=\"2 \" type=\"+1\"")),
         true, "P(f=C:\\1:0:1,f=C:\\2:4:0,f=C:\\3:0:0,f=C:\\4:0:1)"},
        {"type 7", RootFolder(FileNode("C:\\7", "encoding=\"1\" type=\"7\"")), true, "P(f=C:\\7:1:0)"},
        {"folder flag 2 is no folder", RootFolder(Node("label=\"F\" pathname=\"C:\\z\" folder=\"2\"")), true,
         "P(F=C:\\z:0:0)"},
        {"300-byte label", RootFolder(Node("label=\"" + label300 + "\" folder=\"1\"")), true,
         "P(" + std::string(99, 'L') + "())"},
        {"a path over the bound skipped, one at it kept", RootFolder(FileNode(pathOver) + FileNode(pathAt)), true,
         "P(f=" + pathAt + ":0:0)"},
        {"a Japanese path of 108 characters kept", RootFolder(FileNode(pathJapanese)), true,
         "P(f=" + pathJapanese + ":0:0)"},
        {"other elements and text among NODEs",
         RootFolder("text<OTHER>" + FileNode("C:\\inner") + "</OTHER><!-- c -->" + FileNode("C:\\b")), true,
         "P(f=C:\\b:0:0)"},
        {"10,000 nested NODEs", Nested(10000), false, "nested"},
        {"entities", RootFolder(FileNode("C:\\a&amp;b&#x41;&lt;.txt")), true, "P(f=C:\\a&bA<.txt:0:0)"},
    };
    qmtest::TempDir temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = temp.Path("damaged.dpf");
        WriteBytes(path, c.bytes);
        std::vector<WorkspaceNode> nodes;
        CString error;
        BOOL ok = ReadWorkspaceFile(path.c_str(), nodes, error);
        // Checked before the assertion below, so a read that gives the wrong result is still
        // checked for leaving the file alone.
        EXPECT_EQ(ReadBytes(path), c.bytes) << "the file is left alone";
        // Compares with FALSE, so any non-zero BOOL counts as success.
        ASSERT_EQ(ok != FALSE, c.ok) << error.GetString();
        if (c.ok) {
            EXPECT_EQ(Shape(nodes), c.shape);
        } else {
            EXPECT_FALSE(error.IsEmpty());
            // A refused file yields no nodes at all, not the part read before the failure.
            EXPECT_TRUE(nodes.empty());
            EXPECT_NE(std::string(error).find(c.shape), std::string::npos) << error.GetString();
        }
    }
}

// A label is cut to 99 bytes, never inside a character.
TEST(WorkspaceFile, ALabelIsCutToNinetyNineBytesBetweenCharacters)
{
    struct Case {
        std::string label;
        int length;
    } cases[] = {
        {std::string(120, 'x'), 99},
        {std::string(99, 'x'), 99},
        {std::string(98, 'x') + "\xC3\xA9", 98},     // the two-byte letter would end at byte 100
        {std::string(97, 'x') + "\xE2\x82\xAC", 97}, // so would the three-byte one
        {std::string(96, 'x') + "\xE2\x82\xAC", 99},
    };
    // Each label is parsed from text, with no file involved, as the only child of folder P.
    for (const Case& c : cases) {
        std::vector<WorkspaceNode> nodes;
        CString error;
        ASSERT_TRUE(ParseWorkspaceText(RootFolder(Node("label=\"" + c.label + "\" folder=\"1\"")), nodes, error));
        ASSERT_EQ(nodes.size(), 1u);
        ASSERT_EQ(nodes[0].children.size(), 1u);
        // GetLength counts bytes. A 98-byte run followed by a two-byte letter would end at byte
        // 100, so that letter is dropped, while 96 bytes plus a three-byte letter fill exactly 99
        // and are kept.
        EXPECT_EQ(nodes[0].children[0].strLabel.GetLength(), c.length) << c.label;
    }
}

#pragma once
// The catalogue's built-in rows: every command a menu can show, with its
// English label and the base name of its images.

namespace zn_catalogue {

enum class RowLook {
    Plain,     // base + ".png", base + "_over.png"
    OverBoth,  // base + "_over.png" in both states (the current-mode look)
    NoImages,  // category headers
    Explicit,  // the row names both files itself
};

struct Row {
    int key;
    const char16_t* label;
    const char16_t* base;
    int commandId;  // 0: the key
    RowLook look;
    const char16_t* overImage;  // Explicit only: base is the normal file
};

struct BrushRow {
    Row row;
    int brushId;
};

// Terminated by a row whose key is 0.
const Row* generalRows();
const BrushRow* brushRows();
// The rows that only an unsandboxed program offers (the file browser
// arrows that need no access grant).
bool needsNoSandbox(int key);

}  // namespace zn_catalogue

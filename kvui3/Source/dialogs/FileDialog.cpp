/*
 * The modal file picker. showModal runs its own frame loop over a dimmed backdrop, with a list of
 * the current folder on the left and the file-system roots on the right. In that list, subfolders
 * ending in a backslash come before files, and entries from mounted packs are merged in and
 * coloured apart. create must run first, since showModal returns 0 without it; it also clears
 * fileTypes through destroy, so add types after it. setPath seeds the start folder and name,
 * refresh rebuilds the list whenever currentFolder changes, and a result of 1 leaves the chosen
 * name in fileNameEdit.
 */
#include "dialogs/FileDialog.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalBackdrop.h"

#include "app/Compositor.h"
#include "app/WindowLog.h"
#include "audio/Audio.h"
#include "core/DirectoryScanner.h"
#include "core/Framework.h"
#include "core/Input.h"
#include "core/Keyboard.h"
#include "core/Paths.h"
#include "core/Scene.h"
#include "core/StringUtils.h"
#include "core/Theme.h"
#include "graphics/RenderLayers.h"
#include "graphics/Text.h"
#include "graphics/Textures.h"
#include "platform/Ascii.h"
#include "platform/FileSystem.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr int iconUp = 52;
constexpr int iconOk = 175;
constexpr int iconCancel = 10;
constexpr unsigned nameMaxLength = 256;

bool endsWithSeparator(const std::string& text)
{
    return !text.empty() && isPathSeparator(text.back());
}

std::string withSeparator(std::string folder)
{
    // An empty folder becomes "\\", which isFileSystemRoot treats as the root. "C:\\docs" becomes
    // "C:\\docs\\", and "C:\\docs/" is kept as it is.
    if (!endsWithSeparator(folder))
        folder += '\\';
    return folder;
}

bool hasEntry(const std::vector<FileDialogEntry>& entries, const std::string& name)
{
    // Case is ignored, so a pack entry "Song.ogg" is not added next to a disk file "song.ogg".
    return std::any_of(entries.begin(), entries.end(),
                       [&](const FileDialogEntry& e) { return equalsIgnoreCase(e.name, name); });
}

void sortCaseFree(std::vector<FileDialogEntry>& entries)
{
    // A stable sort on lower-cased names puts "A.txt" before "b.txt". Names equal but for case
    // keep their order, so disk entries, pushed first, stay ahead of pack entries.
    std::stable_sort(entries.begin(), entries.end(), [](const FileDialogEntry& a, const FileDialogEntry& b) {
        return toLowerAscii(a.name) < toLowerAscii(b.name);
    });
}

// The pack key with its tail in the entry's own case, where the two agree.
std::string shownCase(const std::string& key, std::string entryName)
{
    // The match only succeeds against a lower-case, slash-separated key. For example, key
    // "data/music/song.ogg" and entry "Music\\Song.ogg" give "data/Music/Song.ogg". A longer or
    // different entry name returns the key unchanged.
    std::replace(entryName.begin(), entryName.end(), '\\', '/');
    if (entryName.size() > key.size() || toLowerAscii(entryName) != key.substr(key.size() - entryName.size()))
        return key;
    return key.substr(0, key.size() - entryName.size()) + entryName;
}

// The first of Up, Down, PageUp and PageDown pressed (or repeated) this tick, taken from the
// lists; noKey when none.
uint32_t takeListKey()
{
    // The key is removed from its list before returning, so widgets updated later this tick do not
    // see it again. Returning at once also keeps the erased iterator unused.
    Keyboard::takeTickInput();
    for (std::vector<uint32_t>* keys : {&Keyboard::pressedKeys, &Keyboard::repeatedKeys}) {
        for (auto it = keys->begin(); it != keys->end(); ++it) {
            const uint32_t key = *it;
            if (key == sf::Keyboard::Up || key == sf::Keyboard::Down || key == sf::Keyboard::PageUp ||
                key == sf::Keyboard::PageDown) {
                keys->erase(it);
                return key;
            }
        }
    }
    return Keyboard::noKey;
}

} // namespace

std::vector<FileDialogEntry> listFileDialogFolder(const std::string& folder, const std::vector<std::string>& fileTypes,
                                                  const std::vector<std::pair<std::string, std::string>>& packEntries)
{
    DirectoryScanner scanner;
    for (const std::string& type : fileTypes)
        scanner.addExtension(type);
    std::vector<FileDialogEntry> folders, files;
    // A failed scan leaves the disk lists empty, but pack entries are still listed below.
    if (scanner.scan(folder, 0, false)) {
        for (const DirectoryEntry& entry : scanner.entries) {
            if (entry.isDirectory)
                folders.push_back({entry.name + '\\', 0});
            else
                files.push_back({entry.name, 0});
        }
    }

    // Packs are looked up by keys relative to the working folder, so that is where they show.
    std::string shown = makeRelativeToCurrentFolder(withSeparator(folder));
    // Slashes are forward and the text is lower case so it can prefix-match the keys. If the
    // relative folder is "data\\", shown is "data/".
    std::replace(shown.begin(), shown.end(), '\\', '/');
    shown = toLowerAscii(shown);
    for (const auto& [key, entryName] : packEntries) {
        // This skips keys outside this folder, and a key equal to shown, which is the folder
        // itself.
        if (key.size() <= shown.size() || key.compare(0, shown.size(), shown) != 0)
            continue;
        // With shown "data/", key "data/music/song.ogg" gives rest "Music/Song.ogg" and slash 5,
        // which lists folder "Music\\". Key "data/a.ogg" gives a file, "a.ogg", when its extension
        // passes the filter.
        const std::string rest = shownCase(key, entryName).substr(shown.size());
        const size_t slash = rest.find('/');
        if (slash == std::string::npos) {
            if (scanner.matchesExtension(rest) && !hasEntry(files, rest))
                files.push_back({rest, 1});
        } else if (slash > 0) {
            const std::string sub = rest.substr(0, slash) + '\\';
            if (!hasEntry(folders, sub))
                folders.push_back({sub, 1});
        }
    }

    // Each group is sorted on its own, then files are appended after folders.
    sortCaseFree(folders);
    sortCaseFree(files);
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

std::string fileDialogStatusText(const std::vector<std::string>& fileTypes)
{
    // {".wav", ".ogg"} gives "Showing: *.wav *.ogg".
    if (fileTypes.empty())
        return "Showing all files";
    std::string text = "Showing:";
    for (const std::string& type : fileTypes)
        text += " *" + type;
    return text;
}

std::string withDefaultExtension(const std::string& name, const std::vector<std::string>& fileTypes)
{
    // Any dot leaves the name alone, so "v1.2" stays as it is, while "song" with types {"ogg"}
    // becomes "song.ogg". Only the first type is used.
    if (name.find('.') != std::string::npos || fileTypes.empty() || fileTypes.front().empty())
        return name;
    const std::string& type = fileTypes.front();
    return name + (type.front() == '.' ? type : "." + type);
}

bool isFileSystemRoot(const std::string& folder)
{
    // Only a bare separator counts as the root, so Up stays enabled at "C:\\".
    return folder == "\\" || folder == "/";
}

FileDialogColumns fileDialogColumns(float x, float width, float widestPlace)
{
    constexpr float margin = 10, gap = 25, leastPlace = 115;
    // For width 800, row = 800 - 20 - 25 = 755. With widestPlace 30, place = max(115, min(34,
    // 377)) = 115, so fileWidth is 640 and placeX is x + 675, which ends the place column at x +
    // 790, the right margin.
    const float row = width - 2 * margin - gap;
    // The list scrolls sideways once an entry measures more than its width less 3.
    const float place = std::max(leastPlace, std::min(std::ceil(widestPlace) + 4, std::floor(row / 2)));
    FileDialogColumns columns;
    columns.fileWidth = row - place;
    columns.placeX = x + margin + columns.fileWidth + gap;
    columns.placeWidth = place;
    return columns;
}

std::string fitFolderText(const std::string& folder, float maxWidth, const TextMeasure& measure)
{
    // Leading bytes are dropped one at a time behind "..." until the text fits. For example,
    // "C:\\music" tries "...:\\music", then "...\\music", and so on. At least one byte always
    // goes.
    if (measure(folder) <= maxWidth)
        return folder;
    const std::string dots = "...";
    for (size_t start = 1; start < folder.size(); ++start) {
        // UTF-8 continuation bytes (10xxxxxx) are skipped, so no character is cut in half.
        if ((static_cast<unsigned char>(folder[start]) & 0xC0) == 0x80)
            continue;
        std::string shown = dots + folder.substr(start);
        if (measure(shown) <= maxWidth)
            return shown;
    }
    // When even the last byte does not fit, only the dots remain.
    return dots;
}

void FileDialog::create()
{
    if (created)
        destroy();
    // Without an open window, created stays false and showModal returns 0.
    if (!renderWindow.isBuilt() || !renderWindow->isOpen())
        return;
    title = "Select File";
    const sf::Vector2f view = renderWindow->getView().getSize();
    const sf::Font& font = *standardFont;
    const float ls = font.getLineSpacing(componentTextSize);
    // The dialog is at most 800 by 400, centred in the view.
    width = std::min(view.x, 800.0f);
    height = std::min(view.y, 400.0f);
    x = (view.x - width) / 2;
    y = (view.y - height) / 2;

    const sf::Vector2f upAt(x + 2, y + 4);
    const sfSprite upIcon(Icons::getIcon(iconUp));
    upButton.create("Up", &upIcon, upAt, Keyboard::noKey, "", false);
    // The folder text sits right of Up, vertically centred on it. refresh fits it to the space up
    // to 10 short of the right edge.
    folderTextPosition = {upAt.x + upButton.getWidth() + 8, upAt.y + (upButton.getHeight() - ls) / 2};

    // The y of 0 is temporary; the edit box is moved once the button row is known.
    fileNameEdit.create("", {x + 10, 0}, nameMaxLength);
    fileNameEdit.setSize({width - 20, fileNameEdit.getHeight()});

    const sf::Vector2f row(0, y + height - 32 - 10);
    const sfSprite okIcon(Icons::getIcon(iconOk)), cancelIcon(Icons::getIcon(iconCancel));
    okButton.create("Ok", &okIcon, row, sf::Keyboard::Enter, "", false);
    cancelButton.create("Cancel", &cancelIcon, row, sf::Keyboard::Escape, "", false);
    // Ok is eight digits plus 32 wide; Cancel takes the same width at the right edge, with Ok 5 to
    // its left.
    okButton.setSize({digitsWidth(font, componentTextSize, 8) + 32, -1});
    cancelButton.setSize({okButton.getWidth(), -1});
    cancelButton.setPosition({x + width - cancelButton.getWidth() - 10, row.y});
    okButton.setPosition({cancelButton.getPosition().x - okButton.getWidth() - 5, row.y});
    fileNameEdit.setPosition({x + 10, okButton.getPosition().y - fileNameEdit.getHeight() - 10});

    const float rowHeight = ls + 1;
    const sf::Vector2f listAt(x + 10, upAt.y + upButton.getHeight() + 4);
    std::vector<std::string> places = fileSystemRoots();
    float widestPlace = 0;
    for (std::string& place : places) {
        // Roots are shown with backslashes, and the converted text also becomes each row's tag,
        // which showModal uses as the new folder.
        std::replace(place.begin(), place.end(), '/', '\\');
        widestPlace = std::max(widestPlace, ListBox::measureText(*standardFont, componentTextSize, place));
    }
    const FileDialogColumns columns = fileDialogColumns(x, width, widestPlace);
    // With height 400 and a row height of 20, there are 400 / 20 - 7 = 13 rows. The count is at
    // least 1.
    fileList.createWithRows(listAt, columns.fileWidth,
                            static_cast<unsigned>(std::max(1.0f, std::floor(height / rowHeight) - 7)));
    fileList.keyboard = true;
    fileList.hBarAllowed = false;
    // The roots list gets as many rows as fit in the file list's height.
    driveList.createWithRows({columns.placeX, listAt.y}, columns.placeWidth,
                             static_cast<unsigned>(std::floor(fileList.getHeight() / rowHeight)));
    for (const std::string& place : places)
        driveList.addItem(place, "", place);
    driveList.selected = -1;

    // The form starts one title line above y, so the title bar sits over the dialog area.
    form.create({x, y - (ls + 4)}, {width, height + ls + 4}, title);
    addDefaultExtension = true;
    created = true;
}

void FileDialog::setPath(const std::string& path)
{
    // An empty path clears both values, so showModal starts in the working folder with no name.
    if (path.empty()) {
        startFolder.clear();
        startFileName.clear();
        return;
    }
    const std::string full = getFullPath(path);
    const size_t cut = full.find_last_of("/\\");
    // For "C:\\music\\song.ogg", the name is "song.ogg" and the folder is "C:\\music\\". With no
    // separator, the whole path is the name and the folder is empty.
    startFileName = cut == std::string::npos ? full : full.substr(cut + 1);
    startFolder = cut == std::string::npos ? std::string() : withSeparator(full.substr(0, cut + 1));
}

void FileDialog::addFileType(const std::string& extension)
{
    // "wav" and ".wav" both store ".wav".
    fileTypes.push_back(!extension.empty() && extension.front() == '.' ? extension : "." + extension);
}

void FileDialog::addMusicFileTypes()
{
    for (const char* type : {"wav", "ogg", "it", "mod", "s3m", "xm", "mus"})
        addFileType(type);
}

void FileDialog::destroy()
{
    if (!created)
        return;
    title.clear();
    fileList.destroy();
    driveList.destroy();
    fileNameEdit.destroy();
    upButton.destroy();
    okButton.destroy();
    cancelButton.destroy();
    // File types go too, so they must be added again after a later create.
    fileTypes.clear();
    created = false;
}

void FileDialog::refresh()
{
    fileList.clear();
    // Activation, scroll and selection are reset, since the old row indices mean nothing in the
    // new list.
    fileList.activated = -1;
    fileList.hScroll = 0;
    fileList.top = 0;
    upButton.enabled = !isFileSystemRoot(currentFolder);
    const auto measure = [](const std::string& text) { return textWidth(*standardFont, componentTextSize, text); };
    shownFolder = fitFolderText(currentFolder, x + width - 10 - folderTextPosition.x, measure);
    // Pack entries are fetched again on every refresh, so packs mounted meanwhile appear.
    for (const FileDialogEntry& entry : listFileDialogFolder(currentFolder, fileTypes, Audio::mountedPackEntries())) {
        fileList.addItem(entry.name, "", "");
        if (entry.fromPack) {
            fileList.items.back().textColour = theme.clFileDialogPakText;
            fileList.items.back().selectedTextColour = theme.clFileDialogPakSelectText;
        }
    }
    fileList.selected = -1;
    shownSelection_ = -1;
}

void FileDialog::setName(const std::string& name)
{
    // The edit state is rebuilt with the old maximum length, and the cursor is put after the last
    // character.
    fileNameEdit.edit = TextEdit{name, fileNameEdit.edit.maxLength};
    fileNameEdit.edit.cursor = static_cast<int32_t>(name.size());
}

void FileDialog::enter(const std::string& row)
{
    // Rows for folders end in a separator, so the joined folder keeps one.
    currentFolder = withSeparator(joinPath(currentFolder, row));
    refresh();
}

int FileDialog::showModal()
{
    if (!created)
        return 0;
    ModalScope scope;
    const std::string status = fileDialogStatusText(fileTypes);
    // A start folder from setPath wins; otherwise the working folder is used.
    currentFolder = withSeparator(startFolder.empty() ? getCurrentFolder() : startFolder);
    setName(startFileName);
    ModalBackdrop backdrop;
    backdrop.capture();
    if (fileNameEdit.id < maxComponentIds)
        focusedComponentId = static_cast<uint32_t>(fileNameEdit.id);
    refresh();
    WindowLog log(title);
    log.shown({form.getPosition(), form.getSize()});

    int result = -1;
    while (result < 0) {
        drawModalBackground(backdrop);
        // The name follows the selection only when the selection changes, so typed text is not
        // overwritten every frame. Folder rows are never copied into the name.
        if (fileList.selected != shownSelection_ && fileList.selected >= 0) {
            const std::string text = fileList.selected < fileList.count() ? fileList.items[fileList.selected].text : "";
            if (!endsWithSeparator(text))
                setName(text);
        }
        shownSelection_ = fileList.selected;

        form.update();
        form.draw();
        drawText(layerUI, folderTextPosition, theme.clFormText, shownFolder, *standardFont, componentTextSize);

        fileList.update();
        fileList.draw();
        // Activating a folder enters it; activating a file takes its name and closes with 1.
        if (fileList.activated >= 0 && fileList.activated < fileList.count()) {
            const std::string row = fileList.items[fileList.activated].text;
            if (endsWithSeparator(row)) {
                enter(row);
            } else {
                setName(row);
                result = 1;
            }
        }
        // Clearing activated handles each activation once.
        fileList.activated = -1;

        driveList.update();
        driveList.draw();
        if (driveList.activated >= 0 && driveList.activated < driveList.count()) {
            currentFolder = driveList.items[driveList.activated].tag;
            refresh();
        }
        driveList.activated = -1;

        fileNameEdit.update();
        fileNameEdit.draw();
        // Up, Down, PageUp or PageDown typed in the name box moves focus to the file list and
        // selects its first row.
        if (fileNameEdit.focused() && input.focus && takeListKey() != Keyboard::noKey) {
            if (fileList.id < maxComponentIds)
                focusedComponentId = static_cast<uint32_t>(fileList.id);
            if (fileList.count() > 0) {
                fileList.selected = 0;
                fileList.scrollToSelection();
            }
        }

        upButton.update();
        upButton.draw();
        if (upButton.clicked && upButton.enabled) {
            currentFolder = withSeparator(getParentFolder(currentFolder));
            refresh();
        }

        okButton.update();
        okButton.draw();
        // The result < 0 check lets a file activated this frame win. With a folder row selected,
        // Ok enters it instead of accepting. An empty name shows a message and keeps the dialog
        // open.
        if (okButton.clicked && result < 0) {
            const int32_t row = fileList.selected;
            if (row >= 0 && row < fileList.count() && endsWithSeparator(fileList.items[row].text)) {
                enter(fileList.items[row].text);
            } else if (fileNameEdit.edit.text.empty()) {
                showMessage(emptyNameMessage);
            } else {
                result = 1;
            }
        }

        cancelButton.update();
        cancelButton.draw();
        if (cancelButton.clicked && result < 0)
            result = 0;

        drawText(layerUI, {x + 5, y + height - standardFont->getLineSpacing(componentTextSize) - 5}, theme.clFormText, status,
                 *standardFont, componentTextSize);
        displayFrame(0);
    }

    // The extension is also added when the dialog was cancelled.
    if (addDefaultExtension)
        fileNameEdit.edit.text = withDefaultExtension(fileNameEdit.edit.text, fileTypes);
    SceneManager::zeroDtNextFrame = true;
    return result;
}

} // namespace kv

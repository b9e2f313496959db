// The program's compiled resources: string table, dialog templates, icon, read through the
// kernel's resource functions.
#include "kernel/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/embedded.h"
#include "kernel/res_file.h"
#include "qombix.h"
#include "windows.h"

namespace {

using platform::kernel::DialogItemTemplate;
using platform::kernel::DialogTemplate;
using platform::kernel::FindIconImage;
using platform::kernel::FindResourceData;
using platform::kernel::LoadDialogTemplate;
using platform::kernel::ResourceType;

std::string Load(UINT id, int size = 256) {
  // The filler makes sure that a terminator found by strlen was written by LoadString and not
  // there from the start. The returned length must agree with it.
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '#');
  const int n = LoadString(HINSTANCE(), id, buffer.data(), size);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer.data()))) << id;
  return buffer.data();
}

TEST(LoadString, LoadsTheStringTable) {
  EXPECT_EQ(Load(1000), "PWProtected");
  EXPECT_EQ(Load(1001), "control.ini");
  EXPECT_EQ(Load(1002), "ScreenSaver");
  EXPECT_EQ(Load(1003), "Password");
  EXPECT_EQ(Load(1004),
            "The values for New Password and Retype New Password do not match.\n\nTry again.");
  EXPECT_EQ(Load(1005), "Change Password");
  EXPECT_EQ(Load(1006),
            "The value for Old Password is not correct.\n\nCheck your screen-saver password, and "
            "then try again.");
  EXPECT_EQ(Load(1007), "ScreenSaver.Quarbel");
  EXPECT_EQ(Load(1008),
            "Not enough memory to start Help.\n\nQuit one or more applications to increase "
            "available memory, and then try again.");
  EXPECT_EQ(Load(1009), "control.hlp");
  EXPECT_EQ(Load(1010),
            "Cannot write to the file control.ini.\n\nMake sure that the disk is not full and that "
            "the file is not read-only, and then try again.");
  // Each \n counts as one character: 32 for the first sentence, 2 line feeds and 79 for the rest.
  EXPECT_EQ(Load(1008).size(), 113u);
}

TEST(LoadString, FitsTheBuffersThatTheSaverLoadsItInto) {
  // Pairs of a string's id and the size of the buffer it goes into, terminator included.
  // "control.ini" has 11 characters and needs 12 of its 13.
  const std::pair<UINT, int> buffers[] = {{1000, 22},  {1001, 13}, {1002, 22},  {1003, 16},
                                          {1004, 255}, {1005, 30}, {1006, 255}, {1007, 40},
                                          {1008, 255}, {1010, 255}};
  for (const auto& [id, size] : buffers) {
    // The load with room for 1000 gives the full text, so a string that was cut to fit its buffer
    // shows up as a difference.
    EXPECT_EQ(Load(id, size), Load(id, 1000)) << id;
  }
}

TEST(LoadString, CopiesAtMostSizeLessOneCharacters) {
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  // Size 5 leaves room for 4 characters and the terminator in buffer[4]; buffer[5] must keep its
  // filler.
  EXPECT_EQ(LoadString(HINSTANCE(), IDS_ISPASSWORD, buffer, 5), 4);
  EXPECT_STREQ(buffer, "PWPr");
  EXPECT_EQ(buffer[5], '#');
  // With size 1 only the terminator fits, so the text is empty and the length 0.
  EXPECT_EQ(LoadString(HINSTANCE(), IDS_INIFILE, buffer, 1), 0);
  EXPECT_STREQ(buffer, "");
  // No room at all, or no buffer, gives 0 as well.
  EXPECT_EQ(LoadString(HINSTANCE(), IDS_INIFILE, buffer, 0), 0);
  EXPECT_EQ(LoadString(HINSTANCE(), IDS_INIFILE, nullptr, 8), 0);
  // Another instance handle still finds the string, here cut to the 7 characters that 8 bytes can
  // hold.
  EXPECT_EQ(LoadString(HINSTANCE(1), IDS_HELPFILE, buffer, 8), 7);
  EXPECT_STREQ(buffer, "control");
}

TEST(LoadString, MissingStringsGiveZeroAndTheEmptyText) {
  // Strings are stored in blocks of 16, numbered id / 16 + 1. 999 falls into block 63 and 1011,
  // 1015 and 1016 into block 64, which exist but have empty slots there; the blocks of 0, 1, 2000
  // and 65535 do not exist.
  for (UINT id : {0, 1, 999, 1011, 1015, 1016, 2000, 65535}) {
    // Filled beforehand, so the empty text below proves that the call wrote a terminator even
    // though it found nothing.
    char buffer[8] = "xyz";
    EXPECT_EQ(LoadString(HINSTANCE(), id, buffer, sizeof buffer), 0) << id;
    EXPECT_STREQ(buffer, "") << id;
  }
}

// ---------------------------------------------------------------------------------------------
// Dialog templates

struct Item {
  // Compared as a signed number: texts that no code needs to address carry -1.
  int id;
  const char* className;
  std::string text;
  DWORD style;
  // Position and size in dialog units, which scale with the dialog's font, not in pixels.
  int x, y, cx, cy;
};

constexpr DWORD kStatic = SS_LEFT | WS_CHILD | WS_VISIBLE | WS_GROUP;  // 0x50020000
// The tab stop lets the Tab key reach the field; labels, icons and group boxes go without it.
constexpr DWORD kEdit = ES_PASSWORD | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// Differs from kButton only in the lowest bit, which marks the button that Enter presses.
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kIcon = SS_ICON | WS_CHILD | WS_VISIBLE;
constexpr DWORD kGroup = BS_GROUPBOX | WS_CHILD | WS_VISIBLE;

void ExpectItems(const DialogTemplate& dialog, const std::vector<Item>& expected) {
  // Fatal, since the loop below indexes both lists by the same number. Items are compared by
  // position, because their order in the template is also the tab order.
  ASSERT_EQ(dialog.items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const DialogItemTemplate& item = dialog.items[i];
    const Item& want = expected[i];
    SCOPED_TRACE("item " + std::to_string(i) + " \"" + want.text + "\"");
    EXPECT_EQ(item.id, want.id);
    EXPECT_EQ(item.className, want.className);
    EXPECT_EQ(item.text, want.text);
    EXPECT_EQ(item.style, want.style);
    EXPECT_EQ(item.exStyle, 0u);
    EXPECT_EQ(item.x, want.x);
    EXPECT_EQ(item.y, want.y);
    EXPECT_EQ(item.cx, want.cx);
    EXPECT_EQ(item.cy, want.cy);
  }
}

TEST(LoadDialogTemplate, ChangePasswordDialog) {
  const auto dialog = LoadDialogTemplate(MAKEINTRESOURCE(DLG_CHANGEPASSWORD));
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->style, 0x80C800C0u);  // popup, caption, system menu, modal frame, set font
  // The same value once more by names, so that the constants in windows.h are checked against the
  // number too.
  EXPECT_EQ(dialog->style,
            static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
  EXPECT_EQ(dialog->exStyle, 0u);
  EXPECT_EQ(dialog->x, 118);
  EXPECT_EQ(dialog->y, 37);
  EXPECT_EQ(dialog->cx, 174);
  EXPECT_EQ(dialog->cy, 79);
  EXPECT_EQ(dialog->menu, "");
  EXPECT_EQ(dialog->className, "");
  EXPECT_EQ(dialog->caption, "Kennwort\xE4nderung");  // Kennwortänderung in code page 1252
  // A template carries a point size and a face name only when DS_SETFONT is among its styles.
  EXPECT_EQ(dialog->pointSize, 8);
  EXPECT_EQ(dialog->faceName, "MS Sans Serif");
  // Each label comes right before its edit field, as a label's mnemonic moves the focus to the
  // control after it. The literal with \xFC is split because the f that follows is a hex digit and
  // would be read as part of the escape.
  ExpectItems(*dialog, {
                           {100, "static", "&Altes Kennwort", kStatic, 4, 3, 80, 14},
                           {104, "edit", "", kEdit, 84, 3, 80, 14},
                           {101, "static", "&Neues Kennwort", kStatic, 4, 21, 80, 14},
                           {105, "edit", "", kEdit, 84, 21, 80, 14},
                           {102, "static",
                            "&Kennwortpr\xFC"
                            "fung",
                            kStatic, 4, 39, 80, 14},
                           {106, "edit", "", kEdit, 84, 39, 80, 14},
                           {IDOK, "button", "OK", kDefault, 4, 59, 40, 14},
                           {109, "button", "&Hilfe", kButton, 64, 59, 40, 14},
                           {IDCANCEL, "button", "Abbrechen", kButton, 121, 59, 43, 14},
                       });
}

TEST(LoadDialogTemplate, PasswordEntryDialog) {
  const auto dialog = LoadDialogTemplate(MAKEINTRESOURCE(DLG_GETPASSWORD));
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->style, 0x80C800C0u);
  EXPECT_EQ(dialog->x, 91);
  EXPECT_EQ(dialog->y, 50);
  EXPECT_EQ(dialog->cx, 170);
  EXPECT_EQ(dialog->cy, 96);
  EXPECT_EQ(dialog->caption, "Kennworteingabe");
  EXPECT_EQ(dialog->pointSize, 8);
  EXPECT_EQ(dialog->faceName, "MS Sans Serif");
  // The long text is one item; the edit field again follows the label whose mnemonic leads to it.
  ExpectItems(
      *dialog,
      {
          {-1, "static",
           "Der Bildschirmschoner, den Sie benutzen, ist kennwortgesch\xFCtzt. Sie m\xFCssen nun "
           "Ihr Kennwort eingeben, um den Bildschirmschoner zu deaktivieren.",
           kStatic, 30, 3, 140, 40},
          {IDD_PW_TEXT, "static", "&Kennwort:", kStatic, 31, 45, 40, 14},
          {IDD_PW, "edit", "", kEdit, 71, 45, 80, 14},
          {IDOK, "button", "OK", kDefault, 31, 66, 40, 14},
          {IDCANCEL, "button", "Abbrechen", kButton, 105, 66, 46, 14},
          {IDD_ICON, "static", "", kIcon, 3, 3, 32, 32},
      });
}

TEST(LoadDialogTemplate, WrongPasswordBox) {
  const auto dialog = LoadDialogTemplate(MAKEINTRESOURCE(DLG_INVALIDPASSWORD));
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->style, 0x80C800C0u);
  EXPECT_EQ(dialog->x, 69);
  EXPECT_EQ(dialog->y, 31);
  EXPECT_EQ(dialog->cx, 174);
  EXPECT_EQ(dialog->cy, 79);
  EXPECT_EQ(dialog->caption, "Ooops");
  // The icon's size is 0 by 0 here, as an icon control takes its size from its icon. \xDC and \xFC
  // end their literals because b and f would continue the escape.
  ExpectItems(*dialog, {
                           {IDD_ICON, "static", "", kIcon, 3, 3, 0, 0},
                           {-1, "static",
                            "Falsches Kennwort;\n\n\xDC"
                            "berpr\xFC"
                            "fen Sie Ihr Kennwort und versuchen "
                            "Sie es nochmal.",
                            kStatic, 40, 3, 130, 40},
                           {IDOK, "button", "OK", kDefault, 70, 50, 40, 14},
                       });
}

TEST(LoadDialogTemplate, ConfigurationDialog) {
  const auto dialog = LoadDialogTemplate(MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE));
  ASSERT_TRUE(dialog.has_value());
  // 0x80C800C0 of the other dialogs plus WS_VISIBLE, 0x10000000.
  EXPECT_EQ(dialog->style, 0x90C800C0u);  // visible too
  EXPECT_EQ(dialog->x, 71);
  EXPECT_EQ(dialog->y, 42);
  EXPECT_EQ(dialog->cx, 208);
  EXPECT_EQ(dialog->cy, 157);
  EXPECT_EQ(dialog->caption, "Quarbel");
  EXPECT_EQ(dialog->pointSize, 8);
  EXPECT_EQ(dialog->faceName, "Helv");
  // IDOK occurs twice, on the button and on the group box around the password settings. Comparing
  // by position keeps the two apart, where a look-up by id would not.
  ExpectItems(
      *dialog,
      {
          {IDOK, "button", "OK", kDefault | WS_GROUP, 7, 96, 93, 16},
          {IDCANCEL, "button", "Abbrechen", kButton, 109, 96, 93, 16},
          {IDOK, "button", "Kennworteinstellungen", kGroup, 5, 119, 198, 33},
          {IDD_SETPASSWORD, "button", "&Kennwort einstellen.....", kButton, 97, 128, 97, 18},
          {IDD_PROTECTED, "button", " Kenn&wortschutz",
           BS_AUTOCHECKBOX | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 12, 133, 78, 10},
          {IDD_NOTICE_GROUP, "button", " Hinweis ", kGroup, 7, 4, 194, 82},
          {IDD_NOTICE_LINE1, "static", "Wenn Sie sich einen nach Ihren Vorstellungen ", kStatic, 13,
           17, 166, 8},
          {IDD_NOTICE_LINE2, "static", "ma\xDFgeschneiderten Bildschirmschoner w\xFCnschen, ",
           kStatic, 13, 26, 171, 8},
          {IDD_MAKER_NAME, "static", "Quarbel Software", kStatic, 15, 51, 64, 8},
          {IDD_MAKER_STREET, "static", "Lindenweg 12", kStatic, 15, 60, 100, 8},
          {IDD_MAKER_TOWN, "static", "35037 Marburg", kStatic, 15, 70, 79, 8},
          {IDD_NOTICE_WRITE, "static", "dann schreiben Sie an:", kStatic, 13, 35, 162, 8},
      });
  // WS_CHILD and WS_VISIBLE make 0x50000000, WS_GROUP adds 0x20000, WS_TABSTOP 0x10000 and the
  // default button 1.
  EXPECT_EQ(dialog->items[0].style, 0x50030001u);
}

TEST(LoadDialogTemplate, NamesByNumberText) {
  const auto byNumber = LoadDialogTemplate(MAKEINTRESOURCE(2003));
  // A name of # and decimal digits means the same resource as the number itself.
  const auto byText = LoadDialogTemplate("#2003");
  ASSERT_TRUE(byNumber && byText);
  EXPECT_EQ(byText->caption, byNumber->caption);
  EXPECT_EQ(byText->items.size(), byNumber->items.size());
}

TEST(LoadDialogTemplate, MissingTemplates) {
  // A number just below the dialogs, zero, an unknown name, and a # with no digits after it must
  // all give no template.
  EXPECT_FALSE(LoadDialogTemplate(MAKEINTRESOURCE(1999)).has_value());
  EXPECT_FALSE(LoadDialogTemplate(MAKEINTRESOURCE(0)).has_value());
  EXPECT_FALSE(LoadDialogTemplate("NOSUCHDIALOG").has_value());
  EXPECT_FALSE(LoadDialogTemplate("#").has_value());
}

// ---------------------------------------------------------------------------------------------
// Icons, bitmaps, raw look-up

TEST(FindIconImage, FindsTheSaversIcon) {
  const auto image = FindIconImage(MAKEINTRESOURCE(ID_APP));
  // 40 bytes of header, 16 colours of 4 bytes, 512 bytes of pixels and 128 of mask make 744.
  // Fatal, because the reads below index into the image.
  ASSERT_EQ(image.size(), 744u);  // header, 16 colours, 32 x 32 XOR bits at 4 bits, AND mask
  auto dword = [&](std::size_t at) {
    // Puts a little-endian 32-bit field together from its bytes, whatever the alignment or the
    // byte order of the machine.
    return image[at] | (image[at + 1] << 8) | (image[at + 2] << 16) | (image[at + 3] << 24);
  };
  EXPECT_EQ(dword(0), 40);                     // BITMAPINFOHEADER
  EXPECT_EQ(dword(4), 32);                     // width
  EXPECT_EQ(dword(8), 64);                     // height: XOR image and AND mask
  EXPECT_EQ(image[12] | (image[13] << 8), 1);  // planes
  EXPECT_EQ(image[14] | (image[15] << 8), 4);  // bits per pixel
  EXPECT_TRUE(FindIconImage("#100").size() == 744u);
  EXPECT_TRUE(FindIconImage(MAKEINTRESOURCE(101)).empty());
  EXPECT_TRUE(FindIconImage("APP").empty());
}

TEST(FindResourceData, FindsBitmapsByNameWithoutRegardToCase) {
  for (const char* name : {"TRAKKO", "TRAKKO1", "TRAKKO2"}) {
    const auto bits = FindResourceData(ResourceType::Bitmap, name);
    // Checked before the first byte is read; an empty result has none.
    ASSERT_GT(bits.size(), 40u) << name;
    EXPECT_EQ(bits[0], 40);  // a DIB: BITMAPINFOHEADER first, no file header
  }
  const auto upper = FindResourceData(ResourceType::Bitmap, "TRAKKO1");
  const auto lower = FindResourceData(ResourceType::Bitmap, "trakko1");
  const auto mixed = FindResourceData(ResourceType::Bitmap, std::string_view("Trakko1"));
  // Equal addresses, not just equal bytes: every spelling leads to the same stored data and no
  // copy is made.
  EXPECT_EQ(upper.data(), lower.data());
  EXPECT_EQ(upper.data(), mixed.data());
  EXPECT_NE(FindResourceData(ResourceType::Bitmap, "TRAKKO").data(), upper.data());
  EXPECT_TRUE(FindResourceData(ResourceType::Bitmap, "TRAKKO3").empty());
  // The type is part of the key, so a bitmap's name finds no dialog.
  EXPECT_TRUE(FindResourceData(ResourceType::Dialog, "TRAKKO").empty());
}

TEST(FindResourceData, FindsByNumber) {
  EXPECT_FALSE(FindResourceData(ResourceType::Dialog, MAKEINTRESOURCE(2000)).empty());
  EXPECT_FALSE(FindResourceData(ResourceType::GroupIcon, MAKEINTRESOURCE(100)).empty());
  // 1000 / 16 + 1 is 63, the block that holds strings 992 to 1007.
  EXPECT_FALSE(FindResourceData(ResourceType::String, MAKEINTRESOURCE(1000 / 16 + 1)).empty());
  EXPECT_TRUE(FindResourceData(ResourceType::Dialog, MAKEINTRESOURCE(2004)).empty());
}

TEST(ParseResFile, SurvivesEveryCutAndDamage) {
  const auto res = platform::embedded::Find("quarbel.res");
  ASSERT_GT(res.size(), 1000u);
  const std::size_t whole = platform::kernel::ParseResFile(res).size();
  EXPECT_EQ(whole, 11u);  // 3 bitmaps, an icon image, 4 dialogs, 2 string blocks, an icon group
  // The step of 37 lets the cuts fall at many different places in headers and data, beginning with
  // an empty file. A shortened file may lose resources but must never yield more than the whole
  // one.
  for (std::size_t size = 0; size < res.size(); size += 37) {
    EXPECT_LE(platform::kernel::ParseResFile(res.first(size)).size(), whole);
  }
  std::vector<std::uint8_t> damaged(res.begin(), res.end());
  // Flips bits in every 101st byte, sizes and names included where they are hit. What is still
  // found is left open; the parser only has to return.
  for (std::size_t at = 0; at < damaged.size(); at += 101) damaged[at] ^= 0xA5;
  platform::kernel::ParseResFile(damaged);
  // A header that claims 0xFFFFFFFF bytes of data and a 32-byte header in a file of 8 bytes. Added
  // up in 32 bits the two sizes would wrap to a small number, so this shows that the claim is not
  // taken at its word.
  std::vector<std::uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF, 0x20, 0, 0, 0};
  EXPECT_TRUE(platform::kernel::ParseResFile(huge).empty());
}

}  // namespace

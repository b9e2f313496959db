// CreateFontIndirect and GetTextMetrics.
#include "gdi/font.h"

#include "gdi/font_catalog.h"
#include "gdi/object_table.h"
#include "gdi/text.h"

using namespace platform::gdi;

HFONT CreateFontIndirect(const LOGFONT* lplf) {
  if (!lplf) return HFONT();
  // The face is matched once, here, and kept beside the request, so later calls look it up by
  // index. A null request gives a null handle.
  return HFONT(ObjectTable::Get().Add(Font{*lplf, MatchFace(*lplf)}));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* lptm) {
  const Dc* dc = ObjectTable::Get().Find<Dc>(hdc.value);
  if (!dc || !lptm) return FALSE;
  // Sizes and weight come from the matched face, but italic, underline and strikeout come from the
  // request. A font asked for with some weight in between is therefore reported as FW_BOLD or
  // FW_NORMAL, whichever its face is.
  const Font& font = FontOf(*dc);
  const FaceInfo& info = EmbeddedFaces()[font.face];
  const FaceMetrics& m = FaceOf(*dc).Metrics();
  // The face's metrics are ints and are narrowed explicitly for the structure.
  auto i16 = [](int v) { return static_cast<std::int16_t>(v); };
  *lptm = TEXTMETRIC{
      .tmHeight = i16(m.Height()),
      .tmAscent = i16(m.ascent),
      .tmDescent = i16(m.descent),
      .tmInternalLeading = i16(m.internalLeading),
      .tmExternalLeading = 0,
      .tmAveCharWidth = i16(m.aveCharWidth),
      .tmMaxCharWidth = i16(m.maxCharWidth),
      .tmWeight = info.bold ? FW_BOLD : FW_NORMAL,
      .tmItalic = font.logFont.lfItalic,
      .tmUnderlined = font.logFont.lfUnderline,
      .tmStruckOut = font.logFont.lfStrikeOut,
      .tmFirstChar = 0x20,
      .tmLastChar = 0xFF,
      .tmDefaultChar = 0x80,
      .tmBreakChar = 0x20,
      .tmPitchAndFamily =
          static_cast<BYTE>(info.FixedPitch() ? FF_MODERN : FF_SWISS | TMPF_FIXED_PITCH),
      .tmCharSet = 0,
      .tmOverhang = 0,
      .tmDigitizedAspectX = 96,
      .tmDigitizedAspectY = 96,
  };
  return TRUE;
}

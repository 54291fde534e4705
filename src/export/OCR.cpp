/*
 * Display names for the payment-reference formats, indexed by format number, where index 0 is
 * "<None>", the no-format entry.
 */
#include "export/OCR.h"

const char16_t* const OCRFormatNames[OCRFormatCount] = {
    u"<None>",    u"Format 1",  u"Format 2",  u"Format 3",  u"Format 4",  u"Format 5",  u"Format 6",
    u"Format 7",  u"Format 8",  u"Format 9",  u"Format 10", u"Format 11", u"Format 12", u"Format 13",
    u"Format 14", u"Format 15", u"Format 16", u"Format 17", u"Format 18"};

// The payment-reference (OCR line) formats an invoice can carry.
#pragma once

constexpr int OCRFormatCount = 19;
extern const char16_t* const OCRFormatNames[OCRFormatCount];

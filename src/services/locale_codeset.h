// The codeset of the operator's locale, which decides how bytes of code page
// 437 are shown: as their glyphs in UTF-8, as ASCII stand-ins otherwise.
#ifndef SWLEDIT_SERVICES_LOCALE_CODESET_H_
#define SWLEDIT_SERVICES_LOCALE_CODESET_H_

// Whether the operator's locale (LC_ALL, LC_CTYPE, LANG) writes UTF-8. The
// program itself keeps the "C" locale: only the codeset is asked for.
bool LocaleIsUtf8();

#endif  // SWLEDIT_SERVICES_LOCALE_CODESET_H_

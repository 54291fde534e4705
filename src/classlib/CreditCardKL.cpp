/*
 * Card field names, their column names, terminal names, and card-number prefixes with their
 * card-type names.
 */
#include "classlib/CreditCardKL.h"

// Parallel to CreditCardColumnNames: the same index names a field and its column, so both arrays
// must keep the same order.
const std::u16string_view CreditCardFieldNames[7] = {u"CardTypeText",     u"CardNo",     u"ExpireDate",
                                                     u"ResearchNo",       u"AuthStatus", u"AuthCode",
                                                     u"AccountCreditText"};

const std::u16string_view CreditCardColumnNames[7] = {
    u"CardTypeText",        u"CardNumberHotCopy", u"ExpireDate",       u"ResearchNumber",
    u"AuthorizationStatus", u"AuthorizationCode", u"AccountCreditText"};

const std::u16string_view CardTerminalNames[2] = {u"None", u"Card Terminal"};

// Longer prefixes come before shorter ones they start with, such as 361480 before 36, and 4571 and
// 417500 before 4. A scan that takes the first prefix a number starts with therefore finds the
// more specific type.
const TCreditCardRecord CreditCardTypes[30] = {
    {u"2014", u"enRoute"},
    {u"2149", u"enRoute"},
    {u"300", u"Diners Club/Carte Blanche"},
    {u"301", u"Diners Club/Carte Blanche"},
    {u"302", u"Diners Club/Carte Blanche"},
    {u"303", u"Diners Club/Carte Blanche"},
    {u"304", u"Diners Club/Carte Blanche"},
    {u"305", u"Diners Club/Carte Blanche"},
    {u"34", u"American Express"},
    {u"361480", u"Diners Club (DK)"},
    {u"36", u"Diners Club/Carte Blanche"},
    {u"3747", u"American Express (DK)"},
    {u"37", u"American Express"},
    {u"38", u"Diners Club/Carte Blanche"},
    {u"4571", u"VISA/Dankort"},
    {u"417500", u"VISA Electron (DK)"},
    {u"4", u"VISA"},
    {u"5019", u"Dankort"},
    {u"5100", u"Mastercard/Eurocard"},
    {u"51", u"Mastercard"},
    {u"52", u"Mastercard"},
    {u"53", u"Mastercard"},
    {u"541303", u"Mastercard/Eurocard"},
    {u"54", u"Mastercard"},
    {u"55", u"Mastercard"},
    {u"6011", u"Discover"},
    {u"6304", u"Irish laser"},
    {u"6706", u"Irish laser"},
    {u"6771", u"Irish laser"},
    {u"6709", u"Irish laser"},
};

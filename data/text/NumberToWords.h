#pragma once

#include <QString>

// Amounts written in words on receipts, payment journals and expense reports.
// Nothing here touches the database or depends on the workstation's locale.

// French amount: upper-case words, " Franc CFA" below 2 and " Francs CFA"
// otherwise, then " et " and the centimes in words when there are any
// (" UN Franc CFA", " DEUX Francs CFA et  CINQUANTE Centimes").
void NumberToWordsFR(QString& s, double value);
// The same text as a result, for the expense reports.
QString NumberToWordsFR(double montant);

// French words of a whole number, each preceded by one space (" VINGT et UN",
// " QUATRE-VINGTS", " Zéro" for 0, "Moins CINQ" for -5).
void IntToWordsFR(long long n, QString& s);

// The whole part and the first two decimals of an amount, the decimals cut,
// not rounded (1234.5678 gives 1234 and 56).
void SplitAmount(double value, long long& intPart, long long& cents);

// English words of a number. As currency: the whole part in upper case followed
// by "Franc CFA." or, with a fraction, "Franc CFA and " + two decimals in words
// + "paise."; otherwise lower-case words with "decimal " and the decimal digits.
// "ERROR:" for a number too large to be written.
void NumberToWordsEN(bool asCurrency, QString& s, double value);

// Appends to s the English words of a group of up to three digits (0 to 999).
void ConvertHundredsEN(const QString& group, QString& s);

#pragma once

// The French amount in words lives once, in NumberToWords; the expense
// printout reaches it through this unit.
#include "data/text/NumberToWords.h"

#include <QDate>
#include <QList>
#include <QString>

class QComboBox;
class QListWidget;
class QWidget;

// Small routines every subsystem calls. None keeps state between calls. The
// sounds, the clearing of lists and CenterForm are defined in
// data/ui/CVFonctionsWidgets.cpp: they need widgets or sound, which the data
// module does not link.

// The success and failure sounds ("son/succes.wav", "son/echec.wav" in the
// working directory), played without waiting; nothing when a file is missing.
void PlaySuccessSound();
void PlayFailureSound();

// Years between the birth year and the server's current year; month and day play no part.
int AgeFromBirthDate(const QDate& birthDate);

// Whether a student born on birthDate is within the establishment's age bounds
// (configuration.age_min and age_max, both inclusive). message receives
// "Elève trop jeune", "Elève trop vieux" or stays empty. No configuration row,
// or a limit missing (NULL) or 0, sets no bound on that side.
bool CheckStudentAge(QString& message, const QDate& birthDate);

// Strict dd/mm/yyyy parser; false leaves the fields not yet converted unchanged.
bool ParseDateDDMMYYYY(const QString& text, int& day, int& month, int& year);

// The characters of text before the first delimiter (all of it when there is none).
void CopyUntilChar(const QString& text, QChar delimiter, QString& prefix);

// The workstation's name and a non-loopback IPv4 address, for the journal.
void GetLocalComputerName(QString& name);
void GetLocalIPAddress(QString& address);

// Clears a list whose items own their attached objects (the objects go with them).
void FreeComboBoxObjects(QComboBox* comboBox);
void FreeCheckListBoxObjects(QListWidget* checkListBox);
void FreeListBoxObjects(QListWidget* listBox);

// count distinct integers drawn at random from min..max (fewer when the range is smaller).
QList<int> RandomDistinctIntegers(int min, int max, int count);

// The school year proposed from the server's clock: Y/Y+1 for the current year Y.
void SchoolYearFromServerDate(QString& code);

// The name of the user with this login; empty unless exactly one row matches.
QString GetUserNameByLogin(const QString& login);

// Places a window in the middle of the screen once it has its size (when it
// appears, for a window not shown yet), kept within the screen's free area; a
// null window is ignored.
void CenterForm(QWidget* form);

// Whole francs and cents of an amount (the same split the amount in words uses).
inline void DecomposerMontant(double value, long long& intPart, long long& cents)
{
    SplitAmount(value, intPart, cents);
}

#pragma once

#include <QString>

// The product's name, the application title before anyone logs in.
QString BaseApplicationTitle();

// The application title every form puts before its own purpose in its caption:
// the product's name, followed after a login by " - " and the school's name.
// It is the application name, so that every layer can read it without the shell.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The fixed text of the printed lists' footers: the product's name.
QString ListFooterText();

#pragma once

#include <QVariantList>

// Every text reaches the server in one Unicode form (NFC, accents composed):
// "É" typed as E followed by a combining accent, as some keyboards, pasted
// texts and other systems give it, would otherwise be stored as a second
// spelling of a name that prints the same, which the server compares as
// another one. The runner composes every value it binds, whatever the form,
// import or statement that gave it, so that what a save stores and what it
// then looks for by the same text (a new student's matricule) stay one.
class ComposedTexts {
public:
    static void Compose(QVariantList& values);
};

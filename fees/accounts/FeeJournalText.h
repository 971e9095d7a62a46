#pragma once

#include <QString>

class TCFrais;

// How the journal names a fee: "id -- label -- amount".
QString FeeJournalText(const TCFrais& frais);

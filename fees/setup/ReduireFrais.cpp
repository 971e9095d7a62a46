#include "fees/setup/ReduireFrais.h"
#include "data/DataTransaction.h"
#include "data/entities/UnitCMotifReduction.h"
#include "data/entities/UniteCFrais.h"
#include "fees/accounts/PaymentTotals.h"
#include "fees/setup/ApplyReduction.h"
#include "fees/setup/GestionMotifReduction.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"

#include <algorithm>

namespace ReduireFrais {

Cents MontantNonVerse(const TCFrais& frais, const QString& matricule)
{
    const Cents paid = ToCents(TotalDejaverser(matricule, QString::number(frais.GetId())));
    return std::max<Cents>(0, ToCents(frais.GetMontant()) - paid);
}

Cents ReductionProposee(const TCMotifReduction& motif, const TCFrais* frais, Cents nonVerse)
{
    Cents value = 0;
    if (motif.GetTypeReduction() == GestionMotifReduction::MontantVariable)
        value = ToCents(motif.GetValeurReduction());
    else if (frais)
        value = ToCents(motif.GetValeurReduction() * frais->GetMontant());
    return std::clamp<Cents>(value, 0, std::max<Cents>(0, nonVerse));
}

void Enregistrer(const TCFrais& frais, const QString& matricule, const TCMotifReduction& motif, Cents reduction,
                 const QString& login)
{
    QStringList notes;
    RunInTransaction([&] {
        lockForReduction(frais, matricule);
        if (reduction > MontantNonVerse(frais, matricule))
            throw AppError(ReductionTropGrande);
        notes = applyReduction(frais, matricule, motif, FromCents(reduction), login);
    });
    // Told once committed: the student's row is free again while the boxes are open.
    for (const QString& note : notes)
        MessageDialogs::Information(note);
}

} // namespace ReduireFrais

#pragma once

#include "shell/admin/ParameterEditorForm.h"

#include <functional>

class PictureBox;

// Edits a picture parameter: a .bmp of at most 512 Ko, or no picture.
class TFormModifValeurParametreImage : public ParameterEditorForm {
    Q_OBJECT
public:
    TFormModifValeurParametreImage(QWidget* parent, const TParametre& parametre,
                                   const UserSession& session);

    PictureBox* ImageParam;
    QPushButton* BitBtn4;   // "&Charger la photo"
    QPushButton* BitBtn3;   // "&Supprimer la photo"
    bool PhotoValide = true;

    // The open-picture dialog (tests give the file instead).
    std::function<QString()> ChoosePictureFile;

    void BitBtn4Click();
    void BitBtn3Click();
    void BitBtn1Click() override;
};

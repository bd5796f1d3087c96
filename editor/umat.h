#pragma once

#include "uReference.h"

// The material-type reference: material.dbf with its ID and minimum remnant length.
class Tfmat : public TfReference
{
    Q_OBJECT
public:
    explicit Tfmat(QWidget* parent = nullptr);
    ~Tfmat() override;
};

// 1 = select mode, 2 = manage mode; set by the operation that opens the dialog.
extern int MaterialReferenceRole;
// The ID taken in select mode; empty when nothing was taken.
extern QString SelectedMaterialId;
// The minimum length taken with the ID; never reset.
extern int SelectedMinLength;
// The dialog while it exists.
extern Tfmat* fmat;

// Shows the material types to add and delete them.
void EditMaterials();
// Shows the material types positioned on `currentId`; answers the chosen ID, empty when
// none was chosen. When not empty, SelectedMinLength holds the chosen minimum length.
QString SelectMaterial(const QString& currentId);

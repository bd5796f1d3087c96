/*
 * Binds the material-type reference dialog to the shared selection globals. EditMaterials and
 * SelectMaterial set MaterialReferenceRole before building a temporary Tfmat, whose constructor
 * passes that role to TfReference, and fmat points at the dialog only while it exists.
 */
#include "umat.h"

int MaterialReferenceRole = 0;
QString SelectedMaterialId;
int SelectedMinLength = 0;
Tfmat* fmat = nullptr;

namespace
{
const ReferenceKind MaterialTypes = {"material.dbf", MaterialNumberField, 122, 165, 166, 123, 124, 125, 300};
}

Tfmat::Tfmat(QWidget* parent)
    : TfReference(MaterialTypes, MaterialReferenceRole, SelectedMaterialId, SelectedMinLength, parent)
{
    setObjectName("fmat");
    dataSource->setObjectName("dsmat");
    fmat = this;
}

Tfmat::~Tfmat()
{
    fmat = nullptr;
}

void EditMaterials()
{
    MaterialReferenceRole = 2;
    Tfmat().Run(QString());
}

QString SelectMaterial(const QString& currentId)
{
    MaterialReferenceRole = 1;
    return Tfmat().Run(currentId);
}

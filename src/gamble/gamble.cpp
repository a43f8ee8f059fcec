// The double-up on a win.

#include "table/kelbo.h"

namespace tindaro::table {

void Kelbo::doublebutton_MouseDown() {}
void Kelbo::betblack_Click() {}
void Kelbo::betred_Click() {}
void Kelbo::suitbet_Click(int) {}
void Kelbo::cancelbet_Click() {}

} // namespace tindaro::table

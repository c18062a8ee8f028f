// The rotation order editor: the GS and AG numbers of the 15 rotation
// entries (the order itself follows from GS when the team is saved).
#pragma once

void mod_rot();

#include "ReviewObjects.hpp"

Dummies_T dummies = {0, nullptr};
bool dummy_veglegesites_folyamatban = false;

void FreeDummies ()
{
    if (dummies.records != nullptr)
        BMKillHandle (&dummies.records);
    dummies.records = nullptr;
    dummies.count = 0;
}

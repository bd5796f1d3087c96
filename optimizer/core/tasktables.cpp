/*
 * Sizes every bar and piece table to MaxItems + 1, so the indices 1..MaxItems that the task reader
 * assigns are valid and index 0 stays unused.
 */
#include "tasktables.h"

TaskTables::TaskTables()
    : stockLength(MaxItems + 1), stockLeftEnd(MaxItems + 1), stockRightEnd(MaxItems + 1), stockUsable(MaxItems + 1),
      stockInfo(MaxItems + 1), barDone(MaxItems + 1), pieceLength(MaxItems + 1), pieceRack(MaxItems + 1),
      pieceCell(MaxItems + 1), pieceInfo(MaxItems + 1), pieceBar(MaxItems + 1)
{
}

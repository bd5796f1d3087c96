#pragma once

#include <QIcon>

// The small pictures of the main window's speed buttons and menu items, drawn in code.
enum class Picture { Add, Edit, Delete, Up, Down, Import, Export, Optimize, Exit, About, Options, Reference };

QIcon DrawnIcon(Picture picture);

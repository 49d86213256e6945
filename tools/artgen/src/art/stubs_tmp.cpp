#include "content.hpp"
namespace artgen {

void addTurkey(Content&) {}
void addOven(Content&) {}
void addTable(Content&) {}
void addPie(Content&) {}
void addCake(Content&) {}
void addJuice(Content&) {}
}

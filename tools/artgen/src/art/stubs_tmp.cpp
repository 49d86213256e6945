#include "content.hpp"
namespace artgen {


void addOven(Content&) {}
void addTable(Content&) {}
void addPie(Content&) {}
void addCake(Content&) {}
void addJuice(Content&) {}
}

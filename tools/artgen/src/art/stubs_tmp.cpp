#include "content.hpp"
namespace artgen {



void addTable(Content&) {}
void addPie(Content&) {}
void addCake(Content&) {}
void addJuice(Content&) {}
}

#include "content.hpp"
namespace artgen {




void addPie(Content&) {}
void addCake(Content&) {}
void addJuice(Content&) {}
}

/*
 * References to heap objects, so static destruction at exit runs no destructor on them.
 */
#include "game/shell/sql_queue.h"

std::vector<std::string>& presqlarray = *new std::vector<std::string>;
std::vector<std::string>& sqlarray = *new std::vector<std::string>;
std::mutex& mutex = *new std::mutex;
std::condition_variable& sqlwake = *new std::condition_variable;

#pragma once

// Tool id of a position of the new-item gift: 0 -> 1 (hammer), 1 -> 3
// (dizziness), 2 -> 2 (spell book), 3 -> 8 (shoe); any other position -> 0.
int getToolType(int position);

// main.cpp: the game's entry point (placeholder until the runtime and services land).
int main() { return 0; }

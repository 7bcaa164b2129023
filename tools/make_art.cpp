// Placeholder until the art tool is drawn.
int main() { return 1; }

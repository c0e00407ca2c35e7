// An empty program: it returns 0 at once.
int main() {}

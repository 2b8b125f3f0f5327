object Café: TForm
  Caption = 'café'
end

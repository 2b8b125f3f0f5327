inherited Form1: TForm1
  Left = -11
  Color = $00FF8000
  Scale = 1.5E3
  Caption = 'It''s '#169' ok' +
    ' here'
  Font.Style = [fsBold, fsItalic]
  OnClick = Form1.Click
  Visible = True
  PopupMenu = nil
  Items.Strings = (
    'one'
    (1 2))
  Picture.Data = {
    0A1B2C3D}
  Panels = <
    item
      Width = 50
    end
    item [2]
      Text = 'x'
    end>
  inline Frame1: TFrame1 [0]
    object TLabel
    end
  end
end
